// The game's own request classes, over libcurl, against the local game server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "DevServer.h"
#include "app/data/GameSettings.h"
#include "app/ServerTestSupport.h"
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
#include "engine/net/CurlTransport.h"

namespace {

using StartRequest = std::function<void(RecordingOwner*)>;

// Each call of the returned function creates a new request with onReply as its callback and starts
// it at once. The owner is an argument of that function instead of a capture, so the tables below
// can list requests before an owner is chosen.
template <class Request>
StartRequest started() {
    return [](RecordingOwner* owner) { Request::createWithCallback(owner, &RecordingOwner::onReply)->httpConnectStart(); };
}

// The lambda keeps the pointer and not the text, so the path must outlive the returned function.
// The callers below pass string literals, which last for the whole program.
StartRequest startedExt(const char* path) {
    return [path](RecordingOwner* owner) {
        VQHttpConnectionExt::createWithCallback(owner, &RecordingOwner::onReply)->httpConnectStartWithURL(path);
    };
}

// The key is set between creation and start, so the request already holds it when it goes out. As
// in startedExt, the pointer itself is captured, so the key must be a literal or otherwise outlive
// the function.
template <class Request>
StartRequest startedHandover(const char* key) {
    return [key](RecordingOwner* owner) {
        Request* request = Request::createWithCallback(owner, &RecordingOwner::onReply);
        request->setHandKey(key);
        request->httpConnectStart();
    };
}

// Every test gets its own server, directory and owner, so the log and the stored accounts begin
// afresh and counts such as "one record" hold whatever ran before.
class GameClientTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "devserver-client-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the directory, which is why
        // pattern is a writable string and becomes the root only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        devserver::DevServerOptions options;
        options.dataDir = DEVSERVER_DATA_DIR;
        // Both the state and the log lie under root, so the single remove_all in TearDown clears
        // them together.
        options.stateDir = root + "/state";
        options.logFile = root + "/requests.log";
        server = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(server->start(0, error)) << error;

        // The game's requests share one HttpClient, so giving it the curl transport sends them
        // over real sockets. The base URL is read from the server after start() has succeeded and
        // must be accepted by ServerBaseUrl.
        engine::HttpClient::shared().setTransport(std::make_shared<engine::CurlTransport>());
        ASSERT_TRUE(ServerBaseUrl::set(server->baseUrl()));
        // Requests sent with this token are logged by the server under the account "road", which
        // the first test checks for every record.
        GameSettings::setString(GameSettings::PRE_REQUEST_DATA, server->tokenFor("road"));
        owner = RecordingOwner::create();
    }

    // The order matters: waitIdle() runs while the server still exists, and the server is gone
    // before its directory is removed. The error_code overload keeps a failed removal from
    // throwing out of the teardown.
    void TearDown() override {
        owner = nullptr;
        engine::HttpClient::shared().waitIdle();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        ServerTest::TearDown();
    }

    // Starts the request and runs frames until its owner has the reply.
    const ServerReply& send(const StartRequest& start) {
        // The count taken before the start tells a new reply from those of earlier sends, since
        // one owner collects them for the whole test.
        size_t before = owner->replies.size();
        start(owner.get());
        // A reply needs frames to arrive, so the loop runs them until the count grows and gives up
        // after 100, which keeps a lost reply from hanging the test.
        for (int i = 0; i < 100 && owner->replies.size() == before; ++i) frame();
        EXPECT_EQ(owner->replies.size(), before + 1) << "no reply";
        // Without a reply a null one is appended, so back() has an element to return and the
        // caller fails on its own checks instead of reading an empty container.
        if (owner->replies.size() == before) owner->replies.emplace_back(nullptr);
        // The reference points into owner->replies, which the next send() grows, so read what you
        // need from it before sending again.
        return owner->replies.back();
    }

    // The JSON maps a request path to the list of answers for it. ASSERT_TRUE returns from this
    // helper alone, so the test goes on after a refused script, though it is marked as failed.
    void script(const std::string& json) {
        std::string error;
        ASSERT_TRUE(server->script().add(json, error)) << error;
    }

    std::string root;
    std::unique_ptr<devserver::DevServer> server;
    engine::RefPtr<RecordingOwner> owner;
};

struct ClientCase {
    const char* name;
    StartRequest start;
    // The code differs by request kind: login expects 0, while a battle start expects 100000.
    int errorCd;
};

}  // namespace

// The rows run in order against one server and one account, so a new row also sees whatever state
// the earlier ones left there.
TEST_F(GameClientTest, EveryRequestKindGetsTheCodeItsCallerTakesForSuccess) {
    const ClientCase cases[] = {
        {"version check", started<VQHttpConnectionVersion>(), 0},
        {"version report", started<VQHttpConnectionSendVersion>(), 100000},
        {"login", started<VQHttpConnectionLogin>(), 0},
        {"battle start", started<VQHttpConnectionBattleStart>(), 100000},
        {"tutorial battle start", started<VQHttpConnectionTutoBattleStart>(), 100000},
        {"battle data confirmation", started<VQHttpConnectionMakedBattleData>(), 100000},
        {"continue", started<VQHttpConnectionBattleContinue>(), 100000},
        {"hand-over step 1", startedHandover<VQHttpConnectionHandover>("MOVE1234"), 0},
        {"hand-over step 2", startedHandover<VQHttpConnectionHandover2>("MOVE1234"), 0},
        {"first-launch check", startedExt("elinej/isnew/UID42"), 100000},
        {"quest result", startedExt("result/quest/1"), 100000},
        {"gacha", startedExt("gacha/draw/1"), 100000},
    };
    for (const auto& c : cases) {
        const ServerReply& reply = send(c.start);
        // An unanswered reply ends the test here, before its code is compared, and the row's name
        // tells which request it was.
        ASSERT_TRUE(reply.isAnswered()) << c.name;
        EXPECT_EQ(reply.errorCode(), c.errorCd) << c.name;
    }
    for (const auto& record : server->log().records()) EXPECT_EQ(record.account, "road") << record.path;
}

TEST_F(GameClientTest, RegistrationReplyIsTheTokenOfTheNextRequests) {
    // With the token cleared, the registration goes out without an account, and the server logs it
    // as "none".
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
    const ServerReply& registered = send(started<VQHttpConnectionPreMember>());
    ASSERT_TRUE(registered.isAnswered());
    EXPECT_EQ(registered.errorCode(), 0);
    // The whole reply text is the token, so it is stored unparsed. This is the last use of
    // registered before the next send().
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, registered.rawText());

    // The new account has no data yet: the version list.
    EXPECT_EQ(send(started<VQHttpConnectionVersion>()).errorCode(), ServerReply::CODE_DOWNLOAD_LIST);
    auto records = server->log().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].account, "none");
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // account name starts with "player-".
    EXPECT_EQ(records[1].account.rfind("player-", 0), 0u) << records[1].account;
}

TEST_F(GameClientTest, ServerLogsTheVersionCheckAsTheGameSentItWithTheTokenMasked) {
    ASSERT_TRUE(send(started<VQHttpConnectionVersion>()).isAnswered());
    auto records = server->log().records();
    ASSERT_EQ(records.size(), 1u);
    // The form is compared as an ordered list of pairs and not as a map, because "size" occurs
    // twice, once after "ver_event" and once at the end. A change in field order fails the test as
    // well.
    const std::vector<devserver::FormBody::Pair> expected = {
        {"ldata", "<masked>"}, {"ver_app", "01.02.03"}, {"ver", "0.0.0"},  {"ver_gacha", "0.0.0"},
        {"ver_event", "0.0.0"}, {"size", "l"},          {"uid", "UID42"},  {"fb_id", "null"},
        {"fb_email", "null"},   {"type", "2"},          {"size", "l"},
    };
    EXPECT_EQ(records[0].path, "ver/cf");
    EXPECT_EQ(records[0].pairs, expected);
}

// The scripted answers are used up one per request, in list order. Request 0 meets the closed
// connection, requests 1 to 3 the malformed bodies, 4 the reply without a code, 5 the bare number
// 999998 and 6 the status 500. The outcomes array must keep the same order and length.
TEST_F(GameClientTest, ScriptedAnswersReachTheGameAsTheOutcomesItHandles) {
    script(R"({"ver/cf": [{"close": true}, {"malformed": "base64"}, {"malformed": "empty_object"},
                          {"malformed": "json"}, {"reply": {"no_code": 1}}, 999998, {"http_status": 500}]})");
    using Outcome = ServerReply::Outcome;
    // A status outside 200-299 is a failed transfer to the game's HTTP client.
    const Outcome outcomes[] = {Outcome::TRANSFER_FAILED, Outcome::UNUSABLE, Outcome::UNUSABLE, Outcome::UNUSABLE,
                                Outcome::ANSWERED,        Outcome::ANSWERED, Outcome::TRANSFER_FAILED};
    for (size_t i = 0; i < std::size(outcomes); ++i) {
        const ServerReply& reply = send(started<VQHttpConnectionVersion>());
        EXPECT_EQ(reply.outcome(), outcomes[i]) << "answer " << i;
        // A reply that lacks a code still counts as ANSWERED, so callers have to ask
        // hasErrorCode() separately.
        if (i == 4) {
            EXPECT_FALSE(reply.hasErrorCode());
        }
        if (i == 5) {
            EXPECT_EQ(reply.errorCode(), 999998);
        }
    }
}
