/*
 * Checks how HttpClient queues, transfers and delivers requests, with a scripted transport in
 * place of the network. Tests script answers by method and URL, send through the shared client,
 * wait until the worker is idle and then drain the main-thread queue, which is when callbacks run.
 * Callbacks copy what they see into Delivery records that the test compares afterwards. Some tests
 * pin the scripted transport's own rules, such as which rule wins and how delayed answers behave,
 * because other tests lean on them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/Log.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/testing/Journal.h"
#include "engine/testing/ScriptedTransport.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A copy of one response taken inside its callback, so it can be examined once the response itself
// is gone. The thread is the one the callback ran on.
struct Delivery {
    std::string url;
    bool succeeded;
    bool finished;
    long status;
    std::string body;
    std::string error;
    std::thread::id thread;
};

// A callback target that notes what it received and whether it still lives.
class Receiver : public RefObject {
public:
    // Both pointers belong to the caller and must outlive the receiver, since the destructor
    // writes through one of them. The object is handed to the autorelease pool, so it lasts past
    // the pool's drain only if something else retains it.
    static Receiver* create(bool* destroyed, int* calls = nullptr) {
        auto* r = new Receiver();
        r->destroyed_ = destroyed;
        r->calls_ = calls;
        return autoreleased(r);
    }
    ~Receiver() override {
        if (destroyed_) *destroyed_ = true;
    }
    void onResponse(HttpClient* client, HttpResponse* response) {
        EXPECT_EQ(client, &HttpClient::shared());
        // The count lives outside the receiver so that a test can still read it after the receiver
        // has been destroyed.
        if (calls_) ++*calls_;
        received.push_back({response->request()->url(), response->succeeded(), response->finished(),
                            response->status(), response->body(), response->errorText(), std::this_thread::get_id()});
    }
    std::vector<Delivery> received;

private:
    bool* destroyed_ = nullptr;
    int* calls_ = nullptr;
};

// Reports its own destruction through an outside flag. The pointer is not checked, so it must be
// valid until the request is gone.
class TrackedRequest : public HttpRequest {
public:
    explicit TrackedRequest(bool* destroyed) : destroyed_(destroyed) {}
    ~TrackedRequest() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

class HttpClientTest : public EngineTest {
protected:
    // The scripted transport goes in after the base setup, so it is the one in force when the test
    // body starts. The fixture and the client share it, which lets a test add rules and read the
    // recorded requests while the client uses it.
    void SetUp() override {
        EngineTest::SetUp();
        transport = std::make_shared<ScriptedTransport>();
        HttpClient::shared().setTransport(transport);
    }

    // The callback keeps the bare pointer to the vector, so the vector must live until the
    // response has been delivered or dropped. The tag is the method name and the URL, as in "POST
    // " followed by the address.
    HttpRequest* request(HttpMethod method, const std::string& url, std::vector<Delivery>* into,
                         const std::string& body = "") {
        HttpRequest* r = HttpRequest::create();
        r->setMethod(method);
        r->setUrl(url);
        r->setBody(body);
        r->setTag(std::string(httpMethodName(method)) + " " + url);
        r->setResponseCallback([into](HttpClient*, HttpResponse* response) {
            into->push_back({response->request()->url(), response->succeeded(), response->finished(),
                             response->status(), response->body(), response->errorText(),
                             std::this_thread::get_id()});
        });
        return r;
    }

    // One frame's worth of main-thread work after the worker has caught up.
    size_t settleAndDrain() {
        // The order matters: draining first could miss an answer the worker has not queued yet,
        // and the test would see it a frame late.
        HttpClient::shared().waitIdle();
        return MainThreadQueue::shared().drain();
    }

    std::shared_ptr<ScriptedTransport> transport;
};

// The trailing slash lets paths be appended as they are, and the whole string also serves as the
// prefix for catch-all rules.
const std::string kBase = "https://game.example/";

}  // namespace

TEST_F(HttpClientTest, ResponseArrivesOnTheMainThreadAtTheNextDrain) {
    transport->on(HttpMethod::Post, kBase + "ver/cf", ScriptedReply::respond(200, "eyJlcnJvcl9jZCI6MH0="));
    std::vector<Delivery> got;
    HttpClient::shared().send(request(HttpMethod::Post, kBase + "ver/cf", &got, "ldata=x&type=2"));

    // At this point the transfer is over but the answer still sits in the queue, which is why the
    // vector must be empty until the drain.
    HttpClient::shared().waitIdle();
    EXPECT_TRUE(got.empty()) << "nothing is delivered off the main-thread queue";
    MainThreadQueue::shared().drain();

    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].succeeded);
    EXPECT_EQ(got[0].status, 200);
    EXPECT_EQ(got[0].body, "eyJlcnJvcl9jZCI6MH0=");
    // The callback ran on the thread that called drain(), not on the client's worker.
    EXPECT_EQ(got[0].thread, std::this_thread::get_id());
    EXPECT_EQ(HttpClient::shared().pendingCount(), 0u);
}

TEST_F(HttpClientTest, SucceededMeansAFinishedTransferWithA2xxStatus) {
    struct Case {
        ScriptedReply reply;
        bool succeeded;
        bool finished;
        long status;
        const char* body;
    };
    // 299 is the upper edge of the success range, and 302 shows that a redirect does not count as
    // success. A failed transfer has no HTTP status, so it reports 0 and an empty body.
    const Case cases[] = {
        {ScriptedReply::respond(200, "ok"), true, true, 200, "ok"},
        {ScriptedReply::respond(204, ""), true, true, 204, ""},
        {ScriptedReply::respond(299, "edge"), true, true, 299, "edge"},
        {ScriptedReply::respond(302, "moved"), false, true, 302, "moved"},
        {ScriptedReply::respond(404, "not here"), false, true, 404, "not here"},  // body still readable
        {ScriptedReply::respond(500, "boom"), false, true, 500, "boom"},
        {ScriptedReply::fail("connection refused"), false, false, 0, ""},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        // Rules stay on the transport for the whole test, so each case gets a URL of its own and
        // cannot pick up the answer of an earlier one.
        std::string url = kBase + "case/" + std::to_string(i);
        transport->on(HttpMethod::Get, url, c.reply);
        std::vector<Delivery> got;
        HttpClient::shared().send(request(HttpMethod::Get, url, &got));
        settleAndDrain();
        ASSERT_EQ(got.size(), 1u) << url;
        EXPECT_EQ(got[0].succeeded, c.succeeded) << url;
        EXPECT_EQ(got[0].finished, c.finished) << url;
        EXPECT_EQ(got[0].status, c.status) << url;
        EXPECT_EQ(got[0].body, c.body) << url;
        // The error text goes with finished, not with succeeded: a 404 has none, while the refused
        // connection has one.
        EXPECT_EQ(got[0].error.empty(), c.finished) << url;
    }
}

TEST_F(HttpClientTest, RequestsAreTransferredAndDeliveredInTheOrderSent) {
    transport->onPrefix(HttpMethod::Post, kBase, ScriptedReply::respond(200, "r"));
    std::vector<Delivery> got;
    // All six go out before anything is drained, so they can pile up behind one another. Order is
    // then checked twice, as the transport saw them and as the callbacks ran.
    for (int i = 0; i < 6; ++i)
        HttpClient::shared().send(request(HttpMethod::Post, kBase + "p/" + std::to_string(i), &got));
    settleAndDrain();

    ASSERT_EQ(got.size(), 6u);
    auto seen = transport->requests();
    ASSERT_EQ(seen.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].url, kBase + "p/" + std::to_string(i));
        EXPECT_EQ(got[i].url, kBase + "p/" + std::to_string(i));
    }
}

TEST_F(HttpClientTest, RequestAndTargetLiveUntilTheirResponseIsDelivered) {
    transport->on(HttpMethod::Get, kBase + "a", ScriptedReply::respond(200, "x"));
    bool targetGone = false;
    bool requestGone = false;
    int calls = 0;
    {
        // When this pool closes, the test's own references to the target and the request are gone.
        // Whatever keeps them alive afterwards is held on the client's side.
        PoolScope pool;
        Receiver* target = Receiver::create(&targetGone, &calls);
        auto* r = autoreleased(new TrackedRequest(&requestGone));
        r->setUrl(kBase + "a");
        r->setResponseCallback(target, &Receiver::onResponse);
        HttpClient::shared().send(r);
    }  // the owner lets go of both while the request is in flight
    // The worker may have finished the transfer by now, but the callback has not run, so both
    // objects must still exist.
    EXPECT_FALSE(targetGone);
    EXPECT_FALSE(requestGone);

    settleAndDrain();
    EXPECT_EQ(calls, 1) << "the member callback ran on the living target";
    // Delivery also has to drop the references; otherwise each request would leave its target
    // behind.
    EXPECT_TRUE(targetGone);
    EXPECT_TRUE(requestGone);
}

TEST_F(HttpClientTest, TimeoutsInForceAtSendTravelWithTheRequest) {
    transport->onPrefix(HttpMethod::Get, kBase, ScriptedReply::respond(200, ""));
    std::vector<Delivery> got;
    HttpClient::shared().setTimeoutForConnect(20);
    HttpClient::shared().setTimeoutForRead(10);
    HttpClient::shared().send(request(HttpMethod::Get, kBase + "first", &got));
    // The first request may still be waiting when this changes the setting. It must keep its 10
    // seconds all the same, because the values are taken at send() and not when the transfer
    // starts.
    HttpClient::shared().setTimeoutForRead(3);
    HttpClient::shared().send(request(HttpMethod::Get, kBase + "second", &got));
    settleAndDrain();

    auto seen = transport->requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0].connectTimeout, 20);
    EXPECT_DOUBLE_EQ(seen[0].readTimeout, 10);
    EXPECT_DOUBLE_EQ(seen[1].readTimeout, 3);
}

TEST_F(HttpClientTest, TransportSeesMethodUrlBodyAndTagAsSent) {
    transport->on(HttpMethod::Post, kBase + "battle/start", ScriptedReply::respond(200, ""));
    std::vector<Delivery> got;
    // The length has to be given because of the zero byte: 26 characters before it, the byte
    // itself and the 4 of "tail" make 31. Built from the literal alone, the string would end after
    // 26.
    std::string body("ldata=tok&ver=0.0.0&type=2\0tail", 31);  // bytes pass unchanged
    HttpClient::shared().send(request(HttpMethod::Post, kBase + "battle/start", &got, body));
    settleAndDrain();

    RecordedHttpRequest seen{};
    // The lookup is given only the "battle/" part of the path and still finds the request to
    // battle/start.
    ASSERT_TRUE(transport->lastRequestTo(kBase + "battle/", &seen));
    EXPECT_EQ(seen.method, HttpMethod::Post);
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.tag, "POST " + kBase + "battle/start");
}

TEST_F(HttpClientTest, ScriptedRulesPickTheMostSpecificMatch) {
    // These rules overlap on purpose. A POST to ver/cf fits all three POST rules and gets the
    // exact one; ver/vdu fits two prefixes and gets the longer; entry/pre_entry is left with the
    // shortest.
    transport->onPrefix(HttpMethod::Post, kBase, ScriptedReply::respond(200, "any"));
    transport->onPrefix(HttpMethod::Post, kBase + "ver/", ScriptedReply::respond(200, "ver"));
    transport->on(HttpMethod::Post, kBase + "ver/cf", ScriptedReply::respond(200, "exact"));
    transport->on(HttpMethod::Get, kBase + "page", ScriptedReply::respond(200, "get"));
    struct Case {
        HttpMethod method;
        const char* path;
        const char* body;  // "" with succeeded false means unmatched
        bool succeeded;
    };
    const Case cases[] = {
        {HttpMethod::Post, "ver/cf", "exact", true},
        {HttpMethod::Post, "ver/cf2", "ver", true},  // exact rules do not match longer URLs
        {HttpMethod::Post, "ver/vdu", "ver", true},
        {HttpMethod::Post, "entry/pre_entry", "any", true},
        {HttpMethod::Get, "page", "get", true},
        {HttpMethod::Post, "page", "any", true},      // the method is part of the key
        {HttpMethod::Get, "ver/cf", "", false},       // no GET rule covers it
    };
    for (const Case& c : cases) {
        std::vector<Delivery> got;
        HttpClient::shared().send(request(c.method, kBase + c.path, &got));
        settleAndDrain();
        ASSERT_EQ(got.size(), 1u) << c.path;
        EXPECT_EQ(got[0].succeeded, c.succeeded) << c.path;
        EXPECT_EQ(got[0].body, c.body) << c.path;
    }
}

TEST_F(HttpClientTest, UnmatchedRequestFailsAndIsLogged) {
    std::vector<Delivery> got;
    HttpClient::shared().send(request(HttpMethod::Post, kBase + "nowhere", &got));
    // A request without a rule still gets its callback, as a failure with an error text, so a
    // forgotten rule shows up as a failed check and a log line instead of a silent wait.
    settleAndDrain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].succeeded);
    EXPECT_FALSE(got[0].error.empty());
    EXPECT_TRUE(Log::contains("no scripted answer for POST " + kBase + "nowhere"));
    EXPECT_EQ(transport->requestCount(), 1u) << "unmatched requests are recorded too";
}

TEST_F(HttpClientTest, SuccessiveRepliesAreUsedInTurnAndTheLastRepeats) {
    // One rule with three replies is used up across four sends: failure, "one", "two", and then
    // "two" again because the last reply stays in force. This relies on requests being transferred
    // in the order sent.
    transport->on(HttpMethod::Post, kBase + "xxx/hand/K",
                  {ScriptedReply::fail("timed out"), ScriptedReply::respond(200, "one"),
                   ScriptedReply::respond(200, "two")});
    std::vector<Delivery> got;
    for (int i = 0; i < 4; ++i) HttpClient::shared().send(request(HttpMethod::Post, kBase + "xxx/hand/K", &got));
    settleAndDrain();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_FALSE(got[0].succeeded);
    EXPECT_EQ(got[1].body, "one");
    EXPECT_EQ(got[2].body, "two");
    EXPECT_EQ(got[3].body, "two");
}

TEST_F(HttpClientTest, HandlerRuleAnswersFromTheRequest) {
    // The reply is built from the recorded request itself, so the body "a=1" comes back as
    // "got:a=1".
    transport->onRequest(
        HttpMethod::Post, kBase + "echo",
        [](const RecordedHttpRequest& r) { return ScriptedReply::respond(200, "got:" + r.body); });
    std::vector<Delivery> got;
    HttpClient::shared().send(request(HttpMethod::Post, kBase + "echo", &got, "a=1"));
    settleAndDrain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, "got:a=1");
}

TEST_F(HttpClientTest, LateAnswerArrivesOnTheFrameAfterItsDelayAndHoldsTheQueue) {
    // The last argument is a delay counted in frames, and each settleAndDrain() call stands for
    // one. With 3, the first three frames deliver nothing and the fourth brings the answer.
    transport->on(HttpMethod::Post, kBase + "slow", ScriptedReply::respond(200, "late", 3));
    transport->on(HttpMethod::Post, kBase + "fast", ScriptedReply::respond(200, "fast"));
    std::vector<Delivery> got;
    HttpClient::shared().send(request(HttpMethod::Post, kBase + "slow", &got));
    // This one has its answer ready at once but must wait behind the slow one, since delivery
    // keeps the order of sending. Both then arrive in the same drain.
    HttpClient::shared().send(request(HttpMethod::Post, kBase + "fast", &got));

    for (int frame = 1; frame <= 3; ++frame) {
        settleAndDrain();
        EXPECT_TRUE(got.empty()) << "frame " << frame;
    }
    settleAndDrain();
    ASSERT_EQ(got.size(), 2u) << "the held answer arrives on the fourth frame, the one behind it with it";
    EXPECT_EQ(got[0].body, "late");
    EXPECT_EQ(got[1].body, "fast");
}

TEST_F(HttpClientTest, NeverAnsweredRequestIsDroppedOnResetWithoutItsCallback) {
    transport->on(HttpMethod::Post, kBase + "silent", ScriptedReply::never());
    bool targetGone = false;
    Receiver* target = Receiver::create(&targetGone);
    HttpRequest* r = HttpRequest::create();
    r->setUrl(kBase + "silent");
    r->setMethod(HttpMethod::Post);
    r->setResponseCallback(target, &Receiver::onResponse);
    HttpClient::shared().send(r);
    // Draining the pool gives up the test's own hold on the target and the request. Without it the
    // target would stay alive after the reset whatever the client did, and the check below would
    // say nothing about the client.
    AutoreleasePool::drainMain();

    // waitIdle() has to return even though a request is unanswered: a held request counts as
    // pending but not as work in progress.
    for (int frame = 0; frame < 5; ++frame) settleAndDrain();
    EXPECT_EQ(transport->heldCount(), 1u);
    EXPECT_EQ(HttpClient::shared().pendingCount(), 1u);
    EXPECT_FALSE(targetGone);

    HttpClient::shared().resetForTests();
    EXPECT_TRUE(targetGone) << "the client lets go of what it kept";
    // The reset must also clear what the transport is holding, or a request would remain there
    // after its client had forgotten it.
    EXPECT_EQ(transport->heldCount(), 0u);
    EXPECT_EQ(HttpClient::shared().pendingCount(), 0u);
}

TEST_F(HttpClientTest, JournalRecordsSendsAndDeliveriesButNotBodies) {
    transport->on(HttpMethod::Post, kBase + "entry/login_member", ScriptedReply::respond(500, ""));
    std::vector<Delivery> got;
    HttpClient::shared().send(request(HttpMethod::Post, kBase + "entry/login_member", &got, "ldata=SECRET"));
    settleAndDrain();

    auto sends = Journal::shared().find("http", "send");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].field("method"), "POST");
    EXPECT_EQ(sends[0].field("url"), kBase + "entry/login_member");
    // Only the size of the body is recorded: "ldata=" and "SECRET" are 6 bytes each, so 12.
    // Journal fields are text, which is why numbers and flags are compared as strings.
    EXPECT_EQ(sends[0].field("bytes"), "12");
    auto deliveries = Journal::shared().find("http", "deliver");
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].field("status"), "500");
    EXPECT_EQ(deliveries[0].field("succeeded"), "false");
    // The whole dump is searched, not just the two entries above, so a body that leaked into some
    // other entry would be caught as well.
    EXPECT_EQ(Journal::shared().dump().find("SECRET"), std::string::npos);
}
