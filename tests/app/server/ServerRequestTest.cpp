/*
 * Checks the requests the game sends, from the exact URL, tag and body to the lifetime of request
 * and owner. A request is created with an owner and a handler, started, sent in the next frame and
 * answered in that frame or a later one; then the owner is called and the request frees itself.
 * The tests script the transport, step frames and read the recorded requests and the replies kept
 * by RecordingOwner. Bodies depend on shared settings, on whether downloaded data is present and
 * on the resource group, so tests set these before starting a request.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/server/VQHttpConnectionBattleContinue.h"
#include "app/server/VQHttpConnectionBattleStart.h"
#include "app/server/VQHttpConnectionExt.h"
#include "app/server/VQHttpConnectionHandover.h"
#include "app/server/VQHttpConnectionHandover2.h"
#include "app/server/VQHttpConnectionLogin.h"
#include "app/server/VQHttpConnectionMakedBattleData.h"
#include "app/server/VQHttpConnectionPreMember.h"
#include "app/server/VQHttpConnectionSendVersion.h"
#include "app/server/VQHttpConnectionTutoBattleStart.h"
#include "app/server/VQHttpConnectionVersion.h"
#include "engine/core/Guard.h"
#include "engine/platform/Log.h"
#include "engine/testing/Journal.h"
#include "app/ServerTestSupport.h"

using engine::RefPtr;

namespace {

class ServerRequestTest : public ServerTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so the version settings below are written on top of the
        // state it prepares.
        ServerTest::SetUp();
        owner = RecordingOwner::create();
        // These versions reach a body only when downloaded data is present; without it 0.0.0 is
        // sent in their place.
        GameSettings::setString(GameSettings::DATA_VERSION, "1.2.3");
        GameSettings::setString(GameSettings::GACHA_VERSION, "4.5.6");
        GameSettings::setString(GameSettings::EVENT_VERSION, "7.8.9");
    }

    // Starts the request, lets it leave and answers the body the server received.
    std::string sentBody(const std::function<void()>& start, const std::string& path) {
        start();
        // One frame is needed because starting only queues the request. The body is then looked up
        // by path, so tests that send the same path again clear the records in between.
        frame();
        return sentTo(path).body;
    }

    // The test's own reference keeps the owner alive; a request would not do so.
    RefPtr<RecordingOwner> owner;
};

struct RequestCase {
    const char* name;
    std::function<VQHttpConnection*(RecordingOwner*)> start;
    // Relative to the base URL. The tag is kept apart because it can differ from the path, as
    // battle/onset is tagged battle/maked.
    const char* path;
    const char* tag;
    const char* body;  // with the downloaded data present and large resources
};

// Builds the start function for request kinds that need nothing between creation and start. Kinds
// with a path, parameters or a hand key have their own lambda in the table.
template <class Request>
std::function<VQHttpConnection*(RecordingOwner*)> started() {
    return [](RecordingOwner* owner) {
        Request* request = Request::createWithCallback(owner, &RecordingOwner::onReply);
        request->httpConnectStart();
        // A plain pointer without ownership: it is good until the owner has been called, after
        // which the request may be gone.
        return request;
    };
}

// Bodies are compared as whole strings, so the order of the pairs matters. The type and size pairs
// come last; the two version requests also carry a size pair of their own, which is why size=l
// appears twice there.
const RequestCase kRequests[] = {
    {"ext",
     [](RecordingOwner* owner) {
         auto* request = VQHttpConnectionExt::createWithCallback(owner, &RecordingOwner::onReply);
         request->httpConnectStartWithURL("gacha/draw/10");
         return request;
     },
     "gacha/draw/10", "POST gacha/draw/10", "ldata=TOKEN64&ver=1.2.3&type=2&size=l"},
    {"registration", started<VQHttpConnectionPreMember>(), "entry/pre_entry", "POST entry/pre_entry",
     "ver_app=01.02.03&uid=UID42&email=me@example.com&ver=1.2.3&type=2&size=l"},
    {"login", started<VQHttpConnectionLogin>(), "entry/login_member", "POST entry/login_member",
     "ldata=TOKEN64&ver=1.2.3&type=2&size=l"},
    {"version check", started<VQHttpConnectionVersion>(), "ver/cf", "POST ver/cf",
     "ldata=TOKEN64&ver_app=01.02.03&ver=1.2.3&ver_gacha=4.5.6&ver_event=7.8.9&size=l&uid=UID42"
     "&fb_id=null&fb_email=null&type=2&size=l"},
    {"version report", started<VQHttpConnectionSendVersion>(), "ver/vdu", "POST ver/vdu",
     "ldata=TOKEN64&ver_app=01.02.03&ver=1.2.3&ver_gacha=4.5.6&ver_event=7.8.9&size=l&type=2&size=l"},
    {"battle start", started<VQHttpConnectionBattleStart>(), "battle/start", "POST battle/start",
     "ldata=TOKEN64&ver=1.2.3&type=2&size=l"},
    {"tutorial battle start", started<VQHttpConnectionTutoBattleStart>(), "battle/tutobattle",
     "POST /battle/tutobattle", "ldata=TOKEN64&ver=1.2.3&type=2&size=l"},
    {"battle data confirmation", started<VQHttpConnectionMakedBattleData>(), "battle/onset", "POST battle/maked",
     "ldata=TOKEN64&ver=1.2.3&type=2&size=l"},
    {"continue",
     [](RecordingOwner* owner) {
         auto* request = VQHttpConnectionBattleContinue::createWithCallback(owner, &RecordingOwner::onReply);
         // Added as key, then bid, yet the body has bid first: parameters go out sorted by name,
         // not in the order of the calls.
         request->addPostParam("key", "K9");
         request->addPostParam("bid", "B7");
         request->httpConnectStart();
         return request;
     },
     "vvv/con", "POST vvv/con", "ldata=TOKEN64&bid=B7&key=K9&ver=1.2.3&type=2&size=l"},
    {"hand-over step 1",
     [](RecordingOwner* owner) {
         auto* request = VQHttpConnectionHandover::createWithCallback(owner, &RecordingOwner::onReply);
         // The hand key becomes the last path segment and is left out of the tag.
         request->setHandKey("AbC-12_x");
         request->httpConnectStart();
         return request;
     },
     "xxx/hand/AbC-12_x", "POST xxx/hand", "ldata=TOKEN64&ver=1.2.3&type=2&size=l"},
    {"hand-over step 2",
     [](RecordingOwner* owner) {
         auto* request = VQHttpConnectionHandover2::createWithCallback(owner, &RecordingOwner::onReply);
         request->setHandKey("AbC-12_x");
         request->httpConnectStart();
         return request;
     },
     "xxx/hand2/AbC-12_x", "POST xxx/hand2", "ldata=TOKEN64&ver=1.2.3&type=2&size=l"},
};

TEST_F(ServerRequestTest, EveryRequestKindPostsItsPathTagAndBody) {
    // Without this the expected ver=1.2.3 would be ver=0.0.0 in the rows below.
    provideDownloadedData();
    for (const auto& c : kRequests) {
        SCOPED_TRACE(c.name);
        // Drops the previous row's request, so that the counts of 0 and 1 below belong to this
        // row.
        transport->clearRecords();
        VQHttpConnection* request = c.start(owner.get());
        // URL, tag and type are fixed by the start call and can be read before the request is
        // sent.
        EXPECT_EQ(request->getUrl(), url(c.path));
        EXPECT_EQ(request->getTag(), c.tag);
        EXPECT_EQ(request->getHttpRequestType(), VQHttpConnection::REQUEST_TYPE_POST);
        EXPECT_EQ(transport->requestCount(), 0u) << "sent before the next frame";
        frame();
        ASSERT_EQ(transport->requestCount(), 1u);
        // From here on the test reads the transport's record and not the request, which may have
        // finished and been freed within the frame.
        const engine::RecordedHttpRequest sent = transport->requests().front();
        EXPECT_EQ(sent.method, engine::HttpMethod::Post);
        EXPECT_EQ(sent.url, url(c.path));
        EXPECT_EQ(sent.tag, c.tag);
        EXPECT_EQ(sent.body, c.body);
    }
}

TEST_F(ServerRequestTest, RequestsGoToTheBaseUrlSetAtRunTime) {
    // Given without a final slash; the stored base gains one, so the path joins as
    // :8123/entry/login_member.
    ASSERT_TRUE(ServerBaseUrl::set("http://127.0.0.1:8123"));
    VQHttpConnectionLogin::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart();
    frame();
    ASSERT_EQ(transport->requestCount(), 1u);
    EXPECT_EQ(transport->requests().front().url, "http://127.0.0.1:8123/entry/login_member");
}

TEST_F(ServerRequestTest, AFreshInstallSendsZeroVersionsAndNullSocialIds) {
    // No downloaded data: every version is 0.0.0 whatever the settings hold.
    EXPECT_EQ(sentBody([&] { VQHttpConnectionPreMember::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart(); },
                       "entry/pre_entry"),
              "ver_app=01.02.03&uid=UID42&email=me@example.com&ver=0.0.0&type=2&size=l");
    // Unknown social ids are sent as the word null, so the keys are still in the body.
    EXPECT_EQ(sentBody([&] { VQHttpConnectionVersion::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart(); },
                       "ver/cf"),
              "ldata=TOKEN64&ver_app=01.02.03&ver=0.0.0&ver_gacha=0.0.0&ver_event=0.0.0&size=l&uid=UID42"
              "&fb_id=null&fb_email=null&type=2&size=l");
    EXPECT_EQ(sentBody(
                  [&] {
                      auto* report = VQHttpConnectionSendVersion::createWithCallback(owner.get(), &RecordingOwner::onReply);
                      // Even a version set on the request itself gives way to 0.0.0 while there is
                      // no downloaded data.
                      report->setDataVersion("9.9.9");
                      report->httpConnectStart();
                  },
                  "ver/vdu"),
              "ldata=TOKEN64&ver_app=01.02.03&ver=0.0.0&ver_gacha=0.0.0&ver_event=0.0.0&size=l&type=2&size=l");
}

TEST_F(ServerRequestTest, VersionCheckSendsTheSocialIdsWhenKnown) {
    // The signature stands for a method without arguments that returns a Java string. The fake has
    // to be defined before the request starts and asks for it.
    java->define("org/vq/support/PlatformSupport", "getFBUserID", "()Ljava/lang/String;",
                 engine::JavaValue::ofString("FB1"));
    java->define("org/vq/support/PlatformSupport", "getFBEmailAddr", "()Ljava/lang/String;",
                 engine::JavaValue::ofString("fb@example.com"));
    std::string body = sentBody(
        [&] { VQHttpConnectionVersion::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart(); },
        "ver/cf");
    // The closing & shows that the address ends there. The @ goes out as it is, without percent
    // encoding.
    EXPECT_NE(body.find("&fb_id=FB1&fb_email=fb@example.com&"), std::string::npos) << body;
}

TEST_F(ServerRequestTest, VersionReportUsesTheVersionsSetOnItAndMapsTheRetiredOnes) {
    provideDownloadedData();
    struct Case {
        const char* data;
        const char* sentAs;
    };
    // Two versions are replaced by 01.19.01 and two are left alone. 01.3.0 shows that the match is
    // exact about digits: it looks like 01.30.05 but is sent unchanged.
    const Case cases[] = {{"02.00.01", "02.00.01"}, {"01.30.05", "01.19.01"}, {"02.01.40.1", "01.19.01"},
                          {"01.3.0", "01.3.0"}};
    for (const auto& c : cases) {
        transport->clearRecords();
        std::string body = sentBody(
            [&] {
                auto* report = VQHttpConnectionSendVersion::createWithCallback(owner.get(), &RecordingOwner::onReply);
                // Versions set on the report win over the stored ones: the settings still hold
                // 1.2.3, 4.5.6 and 7.8.9 during this loop.
                report->setDataVersion(c.data);
                report->setGachaVersion("g1");
                report->setEventVersion("e1");
                report->httpConnectStart();
            },
            "ver/vdu");
        EXPECT_EQ(body, std::string("ldata=TOKEN64&ver_app=01.02.03&ver=") + c.sentAs +
                            "&ver_gacha=g1&ver_event=e1&size=l&type=2&size=l");
    }
    // This report gets no versions of its own, so it takes the stored ones; 01.40.2 is mapped as
    // well and leaves as 01.19.01.
    GameSettings::setString(GameSettings::DATA_VERSION, "01.40.2");
    transport->clearRecords();
    std::string stored = sentBody(
        [&] { VQHttpConnectionSendVersion::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart(); },
        "ver/vdu");
    EXPECT_NE(stored.find("&ver=01.19.01&ver_gacha=4.5.6&ver_event=7.8.9"), std::string::npos) << stored;
    // The mapping touches only the body that is sent; the setting keeps its value.
    EXPECT_EQ(GameSettings::getString(GameSettings::DATA_VERSION), "01.40.2");
}

TEST_F(ServerRequestTest, BodyTailFollowsTheParametersAndTheResourceGroup) {
    provideDownloadedData();
    // A body that already holds "ver=" (here inside a parameter value) gets no data version.
    std::string withVer = sentBody(
        [&] {
            auto* request = VQHttpConnectionBattleContinue::createWithCallback(owner.get(), &RecordingOwner::onReply);
            request->addPostParam("note", "ver=x");
            // The same name keeps the last value, so the body holds one note pair. Its value still
            // contains "ver=", and that is enough to leave out ver=1.2.3.
            request->addPostParam("note", "ver=y");  // overwritten
            request->httpConnectStart();
        },
        "vvv/con");
    EXPECT_EQ(withVer, "ldata=TOKEN64&note=ver=y&type=2&size=l");

    struct SizeCase {
        float frameWidth;
        const char* tail;
    };
    // The frame width picks the resource group: 320 gives size=s and 640 gives size=l, at the same
    // height.
    for (const SizeCase& c : {SizeCase{320, "&type=2&size=s"}, SizeCase{640, "&type=2&size=l"}}) {
        useFrame(c.frameWidth, 960);
        transport->clearRecords();
        std::string body = sentBody(
            [&] { VQHttpConnectionBattleStart::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart(); },
            "battle/start");
        EXPECT_EQ(body, std::string("ldata=TOKEN64&ver=1.2.3") + c.tail);
    }
    // No resolution group chosen yet: no size pair at all.
    ResourcesManager::sharedManager()->cleanResorutionGroupSize();
    // The battle start path was already used in the loop, so old records must go before the body
    // is looked up again.
    transport->clearRecords();
    EXPECT_EQ(sentBody([&] { VQHttpConnectionBattleStart::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart(); },
                       "battle/start"),
              "ldata=TOKEN64&ver=1.2.3&type=2");
}

TEST_F(ServerRequestTest, EmptyTokenStillSendsTheKey) {
    // The token setting is read when the body is built, so it has to be emptied before the request
    // starts.
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
    EXPECT_EQ(sentBody([&] { VQHttpConnectionLogin::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart(); },
                       "entry/login_member"),
              "ldata=&ver=0.0.0&type=2&size=l");
}

TEST_F(ServerRequestTest, TheTokenNeverReachesTheLogOrTheJournal) {
    // Starts from an empty journal, so the dump at the end holds what this test wrote.
    engine::Journal::shared().clear();
    answer("battle/start", R"({"error_cd":100000})");
    VQHttpConnectionBattleStart::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart();
    auto* refused = VQHttpConnectionExt::createWithCallback(owner.get(), &RecordingOwner::onReply);
    // A refused path takes the failure route, so its messages are checked along with those of the
    // answered request.
    refused->httpConnectStartWithURL("//evil.example/steal");
    frame(3);
    // Both handlers must have run before the log is searched; otherwise a request still on its way
    // could log its text later.
    ASSERT_EQ(owner->replies.size(), 2u);
    for (const auto& line : engine::Log::lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
    EXPECT_EQ(engine::Journal::shared().dump().find(kToken), std::string::npos);
}

// --- Unsafe destinations are never contacted; the owner sees a failed transfer.

TEST_F(ServerRequestTest, UnsafeFeaturePathsAndHandKeysAreNotSent) {
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"protocol-relative path",
         [&] { VQHttpConnectionExt::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStartWithURL("//evil.example/x"); }},
        {"scheme in path",
         [&] { VQHttpConnectionExt::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStartWithURL("https://evil.example/"); }},
        {"backslash",
         [&] { VQHttpConnectionExt::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStartWithURL("\\\\evil.example\\x"); }},
        {"line break",
         [&] { VQHttpConnectionExt::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStartWithURL("gacha\r\nHost: evil"); }},
        {"hand key with a slash",
         [&] {
             auto* request = VQHttpConnectionHandover::createWithCallback(owner.get(), &RecordingOwner::onReply);
             // The key is placed in the path, so its slashes would add segments and change the
             // destination.
             request->setHandKey("ab/../cd");
             request->httpConnectStart();
         }},
        {"empty hand key",
         [&] { VQHttpConnectionHandover2::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row expects exactly one reply. The transport records need no clearing, as the count
        // has to stay 0 over all rows.
        owner->replies.clear();
        c.start();
        frame(2);
        EXPECT_EQ(transport->requestCount(), 0u);
        ASSERT_EQ(owner->replies.size(), 1u);
        EXPECT_TRUE(owner->replies.front().transferFailed());
    }
    // Refused requests must free themselves as well, although they never reached the transport.
    EXPECT_EQ(VQHttpConnection::liveCount(), 0u);
}

// A request aimed straight at a URL, past the base URL's own check: the send-time guard
// is the last line before the transport.
class DirectUrlRequest : public VQHttpConnectionOf<DirectUrlRequest> {
public:
    void startAt(const std::string& fullUrl) {
        // The start call fills in the URL from the base and queues the request. Replacing _url
        // afterwards works because sending waits for the next frame; the other order would lose
        // the given URL.
        startWith("mypage/index", "POST mypage/index", tokenBody());
        _url = fullUrl;
    }
};

TEST_F(ServerRequestTest, PlainHttpToANetworkHostIsNeverContacted) {
    struct Case {
        const char* url;
        bool reachesTransport;
    };
    const Case cases[] = {
        {"http://game.example.com/mypage/index", false},
        {"HTTP://10.0.0.8:8080/mypage/index", false},
        {"http://127.0.0.1.evil.example/mypage/index", false},
        {"http://127.0.0.1:8123/mypage/index", true},  // the local server still works
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        transport->clearRecords();
        owner->replies.clear();
        // Leaves only this row's lines for the token search below.
        engine::Log::clear();
        DirectUrlRequest::createWithCallback(owner.get(), &RecordingOwner::onReply)->startAt(c.url);
        frame(2);
        EXPECT_EQ(transport->requestCount(), c.reachesTransport ? 1u : 0u);
        ASSERT_EQ(owner->replies.size(), 1u);
        EXPECT_TRUE(owner->replies.front().transferFailed());  // nothing scripted answers either
        for (const auto& line : engine::Log::lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos);
    }
    EXPECT_EQ(VQHttpConnection::liveCount(), 0u);
}

// --- Lifetime

// Holds the HTTP worker inside a transfer until opened.
class TransferGate {
public:
    // The flag is set under the lock, so a worker that is just about to wait cannot miss it. It
    // never goes back to false, so later waits pass at once.
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition covers both a gate opened before the wait began and a wake-up without a
        // notification.
        changed_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// A reply may legitimately arrive in the frame that sent it; holding it past that frame's
// drain makes the frame of delivery the test's choice.
TEST_F(ServerRequestTest, ARequestKeepsItselfUntilItsOwnerWasCalled) {
    // Shared between the test and the handler that runs on the worker, so the gate lasts until the
    // later of the two is done with it.
    auto gate = std::make_shared<TransferGate>();
    // A failed ASSERT leaves the test early. Opening the gate on every exit keeps the worker from
    // waiting for ever; a second open does no harm.
    struct OpenOnExit {
        std::shared_ptr<TransferGate> gate;
        ~OpenOnExit() { gate->open(); }
    } openOnExit{gate};
    const std::string reply = encoded(R"({"error_cd":100000})");
    // Gate and reply are captured by value, because the handler runs on another thread and may
    // still be held when the test's locals go.
    transport->onRequest(engine::HttpMethod::Post, url("battle/start"), [gate, reply](const engine::RecordedHttpRequest&) {
        gate->wait();
        return engine::ScriptedReply::respond(200, reply);
    });
    // Counted after the owner and the gate exist but before the request, so the final comparison
    // covers just what the request and its reply created.
    const long before = engine::RefObject::liveObjects();
    auto* request = VQHttpConnectionBattleStart::createWithCallback(owner.get(), &RecordingOwner::onReply);
    request->httpConnectStart();
    EXPECT_EQ(VQHttpConnection::liveCount(), 1u);
    EXPECT_EQ(owner->pendingHttpConnectionCount(), 1u);

    engine::Director::shared().step(1.0f / 30);  // sent; the pool drained, the request lives on
    // The raw pointer is still good here: with the gate closed no reply can have come, so the
    // request has not let go of itself.
    EXPECT_TRUE(request->isSent());
    EXPECT_EQ(VQHttpConnection::liveCount(), 1u);
    EXPECT_TRUE(owner->replies.empty());

    gate->open();
    // Ends the worker's part without stepping a frame, so the handler runs in the next step and
    // not earlier.
    engine::HttpClient::shared().waitIdle();  // the reply now waits on the main-thread queue
    engine::Director::shared().step(1.0f / 30);
    ASSERT_EQ(owner->replies.size(), 1u);
    EXPECT_EQ(owner->replies.front().errorCode(), 100000);
    EXPECT_EQ(VQHttpConnection::liveCount(), 0u);
    EXPECT_EQ(owner->pendingHttpConnectionCount(), 0u);
    owner->replies.clear();  // their parsed replies
    // One more frame drains objects that were autoreleased during delivery before they are
    // counted.
    frame();
    EXPECT_EQ(engine::RefObject::liveObjects(), before);
}

TEST_F(ServerRequestTest, AGoneOwnerIsNeverCalledBack) {
    struct Case {
        const char* name;
        int framesBeforeRelease;  // 0: before the request left; 1: while it is on the wire
    };
    for (const Case& c : {Case{"before sending", 0}, Case{"while waiting", 1}}) {
        SCOPED_TRACE(c.name);
        transport->clearRecords();
        transport->on(engine::HttpMethod::Post, url("battle/start"),
                      engine::ScriptedReply::respond(200, encoded(R"({"error_cd":100000})"), 2));
        bool destroyed = false;
        RefPtr<RecordingOwner> leaving(RecordingOwner::create(&destroyed));
        VQHttpConnectionBattleStart::createWithCallback(leaving.get(), &RecordingOwner::onReply)->httpConnectStart();
        // With 0 no frame runs and the request is still queued when the owner goes; with 1 it has
        // been sent.
        frame(c.framesBeforeRelease);
        RecordingOwner* raw = leaving.get();
        leaving.reset();
        frame();  // the owner's autorelease drains
        // Proves that a waiting request holds no counted reference to its owner; otherwise the
        // owner would survive here.
        ASSERT_TRUE(destroyed);
        (void)raw;
        frame(4);  // the reply arrives and finds nobody
        // Losing the owner does not cancel the request. In the first row too it is still sent, and
        // only the call back is dropped.
        EXPECT_EQ(transport->requestCount(), 1u);
        EXPECT_EQ(VQHttpConnection::liveCount(), 0u);
    }
}

// An owner that goes away inside its own reply handler.
class SelfReleasingOwner : public engine::RefObject, public VQHttpConnectionOwner {
public:
    void onReply(engine::HttpClient*, engine::HttpResponse*) {
        ++calls;
        release();
    }
    int calls = 0;
};

TEST_F(ServerRequestTest, AnOwnerMayReleaseItselfInItsHandler) {
    answer("battle/start", R"({"error_cd":1})");
    answer("battle/onset", R"({"error_cd":1})");
    auto* self = new SelfReleasingOwner();
    // The new object starts with one reference and this adds a second. The two handlers release
    // one each, so the second call destroys the owner.
    self->retain();  // one for each handler call below
    VQHttpConnectionBattleStart::createWithCallback(self, &SelfReleasingOwner::onReply)->httpConnectStart();
    VQHttpConnectionMakedBattleData::createWithCallback(self, &SelfReleasingOwner::onReply)->httpConnectStart();
    frame();
    frame();
    frame();
    // By now self points to a destroyed object, so the check looks at the requests and must not
    // read self.
    EXPECT_EQ(VQHttpConnection::liveCount(), 0u);
}

TEST_F(ServerRequestTest, OneOwnerWaitsForSeveralRequestsInOrder) {
    answer("battle/start", R"({"error_cd":7})");
    answer("battle/onset", R"({"error_cd":8})");
    VQHttpConnectionBattleStart::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart();
    VQHttpConnectionMakedBattleData::createWithCallback(owner.get(), &RecordingOwner::onReply)->httpConnectStart();
    // Both requests are registered with the owner as soon as they start, before a frame has sent
    // either.
    EXPECT_EQ(owner->pendingHttpConnectionCount(), 2u);
    frame(3);
    ASSERT_EQ(owner->replies.size(), 2u);
    // The different codes tell the replies apart: 7 belongs to the request started first, so the
    // handlers run in start order.
    EXPECT_EQ(owner->replies[0].errorCode(), 7);
    EXPECT_EQ(owner->replies[1].errorCode(), 8);
}

}  // namespace
