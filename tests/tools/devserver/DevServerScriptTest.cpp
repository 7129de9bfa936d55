/*
 * Checks how scripted answers replace normal replies, and what the request log keeps. A script
 * maps a path to a queue of answers; a request takes the next one, and when the queue is empty the
 * normal reply returns. Scripts arrive by a direct call, from a file at start or through the
 * control endpoint, and the tests cover all three. The log tests then check which account a
 * request is logged under and that secrets are masked in the log file and in the records.
 */
#include <chrono>
#include <string>
#include <thread>

#include "DevServerFixture.h"

namespace {

// Reports the server's message when a script is refused. It uses EXPECT because ASSERT can't be
// used in a function that returns a value; callers wrap the call in ASSERT_TRUE to stop the test.
bool addScript(devserver::DevServer& server, const std::string& json) {
    std::string error;
    bool ok = server.script().add(json, error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

}  // namespace

TEST_F(DevServerTest, ScriptedCodesAnswerInOrderThenTheNormalReply) {
    // A bare number and an object with "code" mean the same. Three answers serve three requests,
    // and the fourth gets the normal 0.
    ASSERT_TRUE(addScript(*server, R"({"ver/cf": [999998, 999996, {"code": 1}]})"));
    EXPECT_EQ(errorCdOf("ver/cf"), 999998);
    EXPECT_EQ(errorCdOf("ver/cf"), 999996);
    EXPECT_EQ(errorCdOf("ver/cf"), 1);
    EXPECT_EQ(errorCdOf("ver/cf"), 0);
    // Other paths are left alone.
    EXPECT_EQ(errorCdOf("ver/vdu"), 100000);
}

TEST_F(DevServerTest, ScriptedCodeCarriesTheDataOfThatCode) {
    ASSERT_TRUE(addScript(*server, R"({"ver/cf": [999998]})"));
    auto res = post("ver/cf", "ldata=" + token);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);  // an error code is still a normal reply
    rapidjson::Document doc;
    ASSERT_TRUE(decodeReply(res->body, doc));
    EXPECT_EQ(doc["error_cd"].GetInt(), 999998);
    EXPECT_TRUE(doc["message"].IsString());
    EXPECT_TRUE(doc["date_from"].IsString());
    EXPECT_TRUE(doc["date_to"].IsString());
}

TEST_F(DevServerTest, MalformedRepliesAreWhatTheGameCannotRead) {
    struct Case {
        const char* kind;
        bool base64;  // decodes as Base64
        bool json;    // decodes to a JSON object
    };
    // Each kind breaks at a different layer. "base64" fails at the first step, so it can't be JSON
    // either; "json" and "empty" pass the Base64 step but give no object; "empty_object" can be
    // read but has no error_cd.
    const Case cases[] = {
        {"base64", false, false},
        {"json", true, false},
        {"empty", true, false},
        {"empty_object", true, true},
    };
    for (const auto& c : cases) {
        // A single answer may stand without an array. It is used up by the one request below, so
        // the kinds don't mix between rounds.
        ASSERT_TRUE(addScript(*server, std::string(R"({"battle/start": {"malformed": ")") + c.kind + "\"}}"));
        auto res = post("battle/start", "ldata=" + token);
        ASSERT_TRUE(res) << c.kind;
        EXPECT_EQ(res->status, 200) << c.kind;
        std::string text;
        EXPECT_EQ(base64DecodeText(res->body, text), c.base64) << c.kind;
        rapidjson::Document doc;
        EXPECT_EQ(decodeReply(res->body, doc), c.json) << c.kind;
        if (c.json) {
            EXPECT_EQ(doc.MemberCount(), 0u);
        }
    }
}

TEST_F(DevServerTest, ScriptedCloseGivesNoReplyAtAll) {
    ASSERT_TRUE(addScript(*server, R"({"ver/cf": [{"close": true}]})"));
    auto res = post("ver/cf", "ldata=" + token);
    // A false result means that no HTTP response arrived at all, unlike an error status.
    EXPECT_FALSE(res);
    // The next request gets its answer on a new connection.
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    EXPECT_EQ(errorCdOf("ver/cf"), 0);
}

TEST_F(DevServerTest, ScriptedDelayHoldsTheAnswerBack) {
    // The client's read timeout is 5 seconds, far above both delays, so waiting can't turn into a
    // failed request.
    ASSERT_TRUE(addScript(*server, R"({"ver/cf": [{"delay_ms": 300, "code": 999998}, {"delay_ms": 200}]})"));
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(errorCdOf("ver/cf"), 999998);
    // Only the lower bound is checked, so a slow machine can't fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(errorCdOf("ver/cf"), 0);  // a delay alone keeps the normal reply
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
}

TEST_F(DevServerTest, ScriptedHttpStatusAndRawBody) {
    // One script may cover several paths, each with its own queue.
    ASSERT_TRUE(addScript(*server, R"({"mypage/index": [{"http_status": 503}], "ver/cf": [{"raw": "hello"}]})"));
    auto page = post("mypage/index", "ldata=" + token);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 503);
    auto raw = post("ver/cf", "ldata=" + token);
    ASSERT_TRUE(raw);
    // A raw body is sent as written, without the Base64 step of a normal reply.
    EXPECT_EQ(raw->body, "hello");
}

TEST_F(DevServerTest, PrefixKeyCoversPathsBelowItAndAnExactKeyWins) {
    // "result/" holds two answers shared by all paths below it. The first request for quest/2
    // takes 999996 from its exact key, the second falls back to the shared queue, quest/1 takes
    // the last shared answer, and the next request gets the normal 100000.
    ASSERT_TRUE(addScript(*server, R"({"result/": [999998, 999998], "result/quest/2": [999996]})"));
    EXPECT_EQ(errorCdOf("result/quest/2"), 999996);
    EXPECT_EQ(errorCdOf("result/quest/2"), 999998);
    EXPECT_EQ(errorCdOf("result/quest/1"), 999998);
    EXPECT_EQ(errorCdOf("result/quest/1"), 100000);
}

TEST_F(DevServerTest, TimesRepeatsAnAnswer) {
    ASSERT_TRUE(addScript(*server, R"({"battle/onset": {"code": 1, "times": 3}})"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(errorCdOf("battle/onset"), 1);
    EXPECT_EQ(errorCdOf("battle/onset"), 100000);
}

TEST_F(DevServerTest, RefusedScriptAddsNothing) {
    // One fault refuses the whole script. In the first one 999998 is valid, but the misspelt key
    // after it must keep that answer out of the queue too. The others hold a code combined with
    // close, an unknown kind, a code as text, zero repeats, a negative delay, a list at the top
    // and JSON that is cut off.
    const char* scripts[] = {
        R"({"ver/cf": [999998, {"colse": true}]})",
        R"({"ver/cf": [{"code": 1, "close": true}]})",
        R"({"ver/cf": [{"malformed": "xml"}]})",
        R"({"ver/cf": ["999998"]})",
        R"({"ver/cf": [{"times": 0, "code": 1}]})",
        R"({"ver/cf": [{"delay_ms": -5}]})",
        R"([999998])",
        R"({"ver/cf": [999998)",
    };
    for (const char* script : scripts) {
        std::string error;
        EXPECT_FALSE(server->script().add(script, error)) << script;
        EXPECT_FALSE(error.empty()) << script;
    }
    EXPECT_EQ(server->script().pendingCount(), 0u);
    EXPECT_EQ(errorCdOf("ver/cf"), 0);
}

TEST_F(DevServerTest, ScriptFileFromTheCommandLine) {
    // Replaces the server that SetUp started without a script. The macro has to be a string
    // literal, as it is joined to the file name at compile time.
    startServer(DEVSERVER_SCRIPTS_DIR "/update.json");
    EXPECT_EQ(errorCdOf("ver/cf"), 999996);
    EXPECT_EQ(errorCdOf("ver/cf"), 0);
    startServer(DEVSERVER_SCRIPTS_DIR "/maintenance.json");
    EXPECT_EQ(errorCdOf("ver/cf"), 999998);
    EXPECT_EQ(errorCdOf("ver/cf"), 999998);
    EXPECT_EQ(errorCdOf("ver/cf"), 0);
}

TEST_F(DevServerTest, ControlEndpointTakesScriptsAndAnswersTheRequestLog) {
    auto control = [&](const std::string& json) {
        return client->Post("/__control", json, "application/json");
    };
    auto added = control(R"({"script": {"battle/start": [300001]}})");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 200);
    EXPECT_EQ(errorCdOf("battle/start"), 300001);

    auto refused = control(R"({"script": {"battle/start": [{"nope": 1}]}})");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    // The 300001 added earlier is already used up, so the normal code shows that the refused
    // script left nothing behind.
    EXPECT_EQ(errorCdOf("battle/start"), 100000);

    ASSERT_TRUE(control(R"({"script": {"ver/cf": [1, 1]}})"));
    // Drops both queued answers before a request could take them.
    ASSERT_TRUE(control(R"({"clear_script": true})"));
    EXPECT_EQ(errorCdOf("ver/cf"), 0);

    auto requests = client->Get("/__control/requests");
    ASSERT_TRUE(requests);
    rapidjson::Document list;
    list.Parse(requests->body.c_str());
    ASSERT_TRUE(list.IsArray());
    // Two requests for battle/start and one for ver/cf.
    ASSERT_EQ(list.Size(), 3u);  // control requests are not protocol requests
    const auto& first = list[0];
    EXPECT_STREQ(first["path"].GetString(), "battle/start");
    EXPECT_STREQ(first["account"].GetString(), "road");
    EXPECT_EQ(first["error_cd"].GetInt(), 300001);
    EXPECT_EQ(requests->body.find(token), std::string::npos);
}

TEST_F(DevServerTest, ControlQuitEndsTheWait) {
    // The wait runs on its own thread because it blocks. The quit request may arrive before the
    // thread starts waiting, so a quit already asked for must end the wait as well; otherwise
    // join() would hang.
    std::thread waiter([&] { server->waitForQuit(); });
    auto res = client->Post("/__control", R"({"quit": true})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    waiter.join();
}

TEST_F(DevServerTest, RequestLogMasksSecretsButShowsWhatTheGameSentOnPurpose) {
    std::string body = "ldata=" + token + "&ver_app=1.0.0&ver=0.0.0&uid=dev-road-0001&fb_id=null&fb_email=" +
                       "&email=hero@example.com&key=bk-7c1e0d44a9&bid=5120044";
    ASSERT_TRUE(post("ver/cf", body));
    ASSERT_TRUE(post("xxx/hand/MOVE1234", "ldata=" + token));

    std::string log = logText();
    // The pairs keep the order in which they were sent. Versions, uid and bid stay readable, and
    // an empty fb_email is shown as empty.
    EXPECT_NE(log.find("POST ver/cf account=road {ldata=<masked> ver_app=1.0.0 ver=0.0.0 uid=dev-road-0001 "
                       "fb_id=null fb_email= email=<masked> key=<masked> bid=5120044} -> error_cd=0"),
              std::string::npos)
        << log;
    // The handover code is part of the path, so masking the form values alone would not hide it.
    EXPECT_NE(log.find("POST xxx/hand/<masked> account=road"), std::string::npos) << log;
    for (const std::string& secret : {token, std::string("hero@example.com"), std::string("bk-7c1e0d44a9"),
                                     std::string("MOVE1234"), std::string("sk-road-c7e2")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;

    auto records = server->log().records();
    ASSERT_EQ(records.size(), 2u);
    // The records in memory are masked too, not only the text written to the file.
    EXPECT_EQ(records[0].pairs[0], (devserver::FormBody::Pair{"ldata", "<masked>"}));
}

TEST_F(DevServerTest, TokenInTheQueryOfAReloadIsReadRawAndMasked) {
    // Base64 may hold "+", which a query decoder would turn into a blank.
    ASSERT_NE(token.find_first_of("+/="), std::string::npos);
    // Once as it is, once with the escapes a URL encoder adds.
    for (bool encode : {false, true}) {
        client->set_url_encode(encode);
        auto res = client->Get(("/tuto/index/2?bgm=9&ldata=" + token).c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    auto records = server->log().records();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        EXPECT_EQ(record.account, "road");
        // The recorded path keeps its query, and both rounds must give the same text whether or
        // not the token was escaped on the way.
        EXPECT_EQ(record.path, "tuto/index/2?bgm=9&ldata=<masked>");
    }
    EXPECT_EQ(logText().find(token), std::string::npos);
}

TEST_F(DevServerTest, UnknownTokenIsLoggedAsUnknownAndActsForNobody) {
    ASSERT_TRUE(post("mypage/index", "ldata=bm90IGEgdG9rZW4="));
    ASSERT_TRUE(post("err/fatal", ""));
    auto records = server->log().records();
    ASSERT_EQ(records.size(), 2u);
    // A token that matches no account is logged as "unknown", and a request without a token as
    // "none".
    EXPECT_EQ(records[0].account, "unknown");
    EXPECT_EQ(records[1].account, "none");
}

TEST_F(DevServerTest, SecondServerCannotTakeABusyPort) {
    devserver::DevServerOptions options;
    options.dataDir = DEVSERVER_DATA_DIR;
    // The second server has its own state directory and log, so the port is the only thing the two
    // compete for.
    options.stateDir = root + "/state2";
    options.logFile = root + "/second.log";
    devserver::DevServer second(options);
    std::string error;
    EXPECT_FALSE(second.start(server->port(), error));
    EXPECT_FALSE(error.empty());
}
