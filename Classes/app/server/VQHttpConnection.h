#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "app/server/VQHttpConnectionOwner.h"
#include "engine/core/RefObject.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Base of every game API request: a POST of a key=value form body (nothing percent-encoded)
// to SERVER_BASE_URL + a path. One subclass per API call fixes the path and the first body
// fields; every body then gets the tail: the extra parameters in key order, "ver=" and the
// data version unless the body already holds "ver=", "&type=2" and the size pair.
//
// A request keeps itself alive from createWithCallback until its owner has been called,
// sends itself on the frame after it was started, and is never reused: every retry builds a
// new one. The owner decodes the reply itself (ServerReply). The owner is not retained; it
// derives from VQHttpConnectionOwner, whose destructor detaches the request.
class VQHttpConnection : public engine::RefObject {
public:
    template <class Owner>
    using Handler = void (Owner::*)(engine::HttpClient* client, engine::HttpResponse* response);

    static constexpr int REQUEST_TYPE_POST = 1;
    static constexpr int REQUEST_TYPE_NONE = 2;  // until a start fixes the request

    ~VQHttpConnection() override;

    // --- Queries
    const std::string& getUrl() const { return _url; }
    // The initial body once started; the whole body, tail included, once sent.
    const std::string& getPostData() const { return _postData; }
    const std::string& getTag() const { return _tag; }
    int getHttpRequestType() const { return _httpRequestType; }
    bool isSent() const { return sent_; }
    // Still to call its owner back (false once detached or completed).
    bool hasOwner() const { return owner_ != nullptr; }
    // Requests created and not yet completed, in the whole process.
    static size_t liveCount();

    // --- Commands
    // Stored for the tail; an existing key is overwritten.
    void addPostParam(const std::string& key, const std::string& value);
    // Fixes URL, tag and first body fields (subclasses) and sends on the next frame.
    virtual void httpConnectStart();
    // True unless a POST with an empty body. Sending looks at it and goes on either way.
    virtual bool validate() const;

    // --- The frame and the reply
    // Sends the request once, then unschedules itself.
    void update(float dt) override;
    // Calls the owner when it is still attached, then drops the request's own reference.
    virtual void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // The owner's destructor calls this; the reply then reaches nobody.
    void detachOwner();

    // Releases every request's own reference (the HTTP client and scheduler drop theirs).
    static void resetForTests();

    // --- Shared body pieces
    // "ldata=" and the account token.
    static std::string tokenBody();
    // The setting, or "0.0.0" while the downloaded data is absent.
    static std::string downloadedVersion(const char* settingKey);
    // "&size=s", "&size=l" or "&size=xl" for the resource directory; "" for any other.
    static std::string sizePair();

protected:
    VQHttpConnection() = default;

    // The creation idiom of every subclass: new, owner and callback stored, retained once
    // more for the request itself, autoreleased.
    template <class Request, class Owner>
    static Request* createFor(Owner* owner, Handler<Owner> callback) {
        static_assert(std::is_base_of<VQHttpConnectionOwner, Owner>::value,
                      "a request owner derives from VQHttpConnectionOwner");
        auto* request = new Request();
        if (owner && callback)
            request->attachOwner(owner, [owner, callback](engine::HttpClient* client, engine::HttpResponse* response) {
                (owner->*callback)(client, response);
            });
        request->keepAlive();
        request->autorelease();
        return request;
    }

    // URL = base + path, the tag, POST and the first body fields; then the base start.
    void startWith(const std::string& path, const std::string& tag, const std::string& body);
    // A request whose path was refused completes with a failed transfer instead of sending.
    void refuse(const char* reason);

    std::string _url;
    std::map<std::string, std::string> params_;  // sorted by key, byte order
    std::string _postData;
    int _httpRequestType = REQUEST_TYPE_NONE;
    std::string _tag;

private:
    void attachOwner(VQHttpConnectionOwner* owner,
                     std::function<void(engine::HttpClient*, engine::HttpResponse*)> callback);
    void keepAlive();
    void appendBodyTail();
    void deliverFailure(const std::string& error);

    VQHttpConnectionOwner* owner_ = nullptr;
    std::function<void(engine::HttpClient*, engine::HttpResponse*)> callback_;
    bool keptAlive_ = false;  // holds its own reference
    bool sent_ = false;
    const char* refusal_ = nullptr;
};

// The creation idiom of one request class: Request::createWithCallback(owner, &Owner::handler)
// answers a new, started-by-the-caller request that keeps itself alive.
template <class Request>
class VQHttpConnectionOf : public VQHttpConnection {
public:
    template <class Owner>
    static Request* createWithCallback(Owner* owner, Handler<Owner> callback) {
        return createFor<Request>(owner, callback);
    }
};
