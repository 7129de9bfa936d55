/*
 * Carries one server request from creation to the owner's handler. A start stores the URL and body
 * and schedules the object; the next update completes the body and either sends it or queues a
 * made-up failure, and both ways end in onHttpRequestCompleted, which calls the owner and drops
 * the request's own reference. Owner and request point at each other through owner_ and pending_,
 * so the link is undone on both sides. A process-wide list holds the requests that still own that
 * reference.
 */
#include "app/server/VQHttpConnection.h"

#include <algorithm>
#include <vector>

#include "app/data/GameSettings.h"
#include "app/data/ResourcesManager.h"
#include "app/server/ServerBaseUrl.h"
#include "app/data/VQFileUtils.h"
#include "engine/core/Guard.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/Log.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/EngineTestEnv.h"

namespace {

const char* const kTag = "VQHttpConnection";

// Requests holding their own reference, so a test reset can drop them.
std::vector<VQHttpConnection*>& liveRequests() {
    static auto* requests = [] {
        auto* list = new std::vector<VQHttpConnection*>();
        engine::registerTestReset("VQHttpConnection", [] { VQHttpConnection::resetForTests(); });
        return list;
    }();
    return *requests;
}

void forget(std::vector<VQHttpConnection*>& list, VQHttpConnection* request) {
    auto it = std::find(list.begin(), list.end(), request);
    if (it != list.end()) list.erase(it);
}

}  // namespace

VQHttpConnection::~VQHttpConnection() {
    if (owner_) forget(owner_->pending_, this);
}

size_t VQHttpConnection::liveCount() { return liveRequests().size(); }

void VQHttpConnection::attachOwner(VQHttpConnectionOwner* owner,
                                   std::function<void(engine::HttpClient*, engine::HttpResponse*)> callback) {
    owner_ = owner;
    callback_ = std::move(callback);
    owner_->pending_.push_back(this);
}

void VQHttpConnection::detachOwner() {
    // A second call finds no owner and does nothing, so completion, reset and the owner's
    // destructor may come in any order.
    if (!owner_) return;
    forget(owner_->pending_, this);
    owner_ = nullptr;
    callback_ = nullptr;
}

void VQHttpConnection::keepAlive() {
    // This reference is what outlives the autorelease in createFor; keptAlive_ records it, so that
    // completion or reset releases it exactly once.
    retain();
    keptAlive_ = true;
    liveRequests().push_back(this);
}

void VQHttpConnection::addPostParam(const std::string& key, const std::string& value) { params_[key] = value; }

void VQHttpConnection::httpConnectStart() { engine::Scheduler::shared().scheduleUpdate(this, 0, false); }

bool VQHttpConnection::validate() const { return !(_httpRequestType == REQUEST_TYPE_POST && _postData.empty()); }

void VQHttpConnection::startWith(const std::string& path, const std::string& tag, const std::string& body) {
    _url = ServerBaseUrl::urlForPath(path);
    _tag = tag;
    _httpRequestType = REQUEST_TYPE_POST;
    _postData = body;
    // The qualified call skips virtual dispatch; a plain one would reach the subclass override,
    // which calls startWith again without end.
    VQHttpConnection::httpConnectStart();
}

// Keeps only the pointer, which update reads a frame later, so the reason must outlive the call,
// as a string literal does.
void VQHttpConnection::refuse(const char* reason) { refusal_ = reason; }

std::string VQHttpConnection::tokenBody() {
    return "ldata=" + GameSettings::getString(GameSettings::PRE_REQUEST_DATA);
}

std::string VQHttpConnection::downloadedVersion(const char* settingKey) {
    return VQFileUtils::isDownloadFilesExist() ? GameSettings::getString(settingKey) : std::string("0.0.0");
}

std::string VQHttpConnection::sizePair() {
    const std::string& directory = ResourcesManager::sharedManager()->resourceDirectoryName();
    if (directory == "resources-small") return "&size=s";
    if (directory == "resources-large") return "&size=l";
    if (directory == "resources-xlarge") return "&size=xl";
    return "";
}

void VQHttpConnection::appendBodyTail() {
    // With body "ldata=T", parameters bid=7 and key=k, no downloaded data and the small directory,
    // the result is "ldata=T&bid=7&key=k&ver=0.0.0&type=2&size=s".
    for (const auto& param : params_) {
        if (!_postData.empty()) _postData += "&";
        _postData += param.first + "=" + param.second;
    }
    // Searched after the parameters are in, so a version given through addPostParam counts too.
    if (_postData.find("ver=") == std::string::npos) {
        if (!_postData.empty()) _postData += "&";
        _postData += "ver=" + downloadedVersion(GameSettings::DATA_VERSION);
    }
    _postData += "&type=2";
    _postData += sizePair();
}

void VQHttpConnection::update(float /*dt*/) {
    // Unscheduled first, so every return below leaves no further frame pending; sent_ stops a
    // restarted request from growing a second tail.
    engine::Scheduler::shared().unscheduleUpdate(this);
    if (sent_) return;
    sent_ = true;
    appendBodyTail();
    (void)validate();  // sent either way, as the server has always seen it

    // The tag names the path only; the body holds the token and never reaches the log.
    if (refusal_) {
        engine::Log::error(kTag, std::string("not sent: ") + refusal_ + " (" + _tag + ")");
        deliverFailure(refusal_);
        return;
    }
    if (!ServerBaseUrl::isAllowedTransportUrl(_url)) {
        engine::Log::error(kTag, "not sent: plain http to a host that is not loopback (" + _tag + ")");
        deliverFailure("plain http refused");
        return;
    }

    auto* request = new engine::HttpRequest();
    request->init();
    request->setUrl(_url);
    request->setMethod(_httpRequestType == REQUEST_TYPE_POST ? engine::HttpMethod::Post : engine::HttpMethod::Get);
    request->setTag(_tag);
    request->setResponseCallback(this, &VQHttpConnection::onHttpRequestCompleted);
    if (_httpRequestType == REQUEST_TYPE_POST && !_postData.empty()) request->setBody(_postData);
    engine::HttpClient::shared().send(request);
    request->release();
}

// Completes as a transfer that never reached the server, on the main-thread queue as a
// real reply would.
void VQHttpConnection::deliverFailure(const std::string& error) {
    // The queued task holds a reference, so the object is still there when it runs, even if the
    // scheduler and a reset have let go.
    engine::RefPtr<VQHttpConnection> self(this);
    engine::postToMainThread([self, error] {
        auto* request = new engine::HttpRequest();
        request->init();
        request->setUrl(self->_url);
        request->setTag(self->_tag);
        engine::HttpTransferResult result;
        result.error = error;
        auto* response = new engine::HttpResponse();
        response->init(request, result);
        self->onHttpRequestCompleted(&engine::HttpClient::shared(), response);
        response->release();
        request->release();
    });
}

void VQHttpConnection::onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response) {
    // The handler or the release below may drop the last other reference; the guard keeps the
    // members valid to the end.
    engine::RetainGuard keep(this);
    // Detached before the call, so an owner that goes away inside its handler finds
    // nothing of this request to detach.
    auto callback = std::move(callback_);
    bool attached = owner_ != nullptr;
    detachOwner();
    if (attached && callback) callback(client, response);
    if (keptAlive_) {
        keptAlive_ = false;
        forget(liveRequests(), this);
        release();
    }
}

void VQHttpConnection::resetForTests() {
    std::vector<VQHttpConnection*> requests;
    // Swapping empties the live list first, so releases in the loop cannot change the vector being
    // walked.
    requests.swap(liveRequests());
    for (VQHttpConnection* request : requests) {
        // With the flag cleared and the owner detached, a reply that still arrives calls nobody
        // and releases nothing twice.
        request->keptAlive_ = false;
        request->detachOwner();
        request->release();
    }
}
