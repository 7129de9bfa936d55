/*
 * Drives a running server over HTTP and checks its replies as the game would read them. API tests
 * post an account token as ldata, decode the Base64 JSON reply and look at its members; page tests
 * look for links in the HTML. The server keeps state between requests, so the order of calls
 * inside a test matters: fetching a result, for example, changes the next home page. The fixture
 * gives each test a fresh state directory, so nothing carries over from one test to another.
 */
#include <set>
#include <string>

#include "DevServerFixture.h"

namespace {

struct SuccessCase {
    const char* path;
    int errorCd;
};

// Each path answers the code its caller takes for success.
const SuccessCase kSuccessCodes[] = {
    {"entry/pre_entry", 0},
    {"entry/login_member", 0},
    {"ver/cf", 0},
    {"ver/vdu", 100000},
    {"battle/start", 100000},
    {"battle/tutobattle", 100000},
    {"battle/onset", 100000},
    {"vvv/con", 100000},
    {"xxx/hand/MOVE1234", 0},
    {"xxx/hand2/MOVE1234", 0},
    {"elinej/isnew/dev-fresh-42", 100000},
    {"result/quest/1", 100000},
    {"gacha/draw/1", 100000},
    {"story/talk/1", 100000},
    {"event/summary/1", 100000},
};

// Answers an empty string both for a missing key and for a value that is not a string, so one
// empty() check covers both. FindMember is used because operator[] must not be given a name the
// object lacks. The value passed in has to be a JSON object.
std::string member(const rapidjson::Value& doc, const char* key) {
    auto it = doc.FindMember(key);
    return it != doc.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

}  // namespace

TEST_F(DevServerTest, EveryApiPathAnswersItsSuccessCodeAsBase64Json) {
    // One server takes the rows in table order, so a path has to give its success code even after
    // the state changes made by the rows before it.
    for (const auto& c : kSuccessCodes) {
        auto res = post(c.path, "ldata=" + token + "&ver=0.0.0&type=2&size=l");
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 200) << c.path;
        rapidjson::Document doc;
        ASSERT_TRUE(decodeReply(res->body, doc)) << c.path;
        // The member and its type are checked first, because GetInt() is only valid on an integer
        // that is there.
        ASSERT_TRUE(doc.HasMember("error_cd") && doc["error_cd"].IsInt()) << c.path;
        EXPECT_EQ(doc["error_cd"].GetInt(), c.errorCd) << c.path;
    }
}

TEST_F(DevServerTest, VersionCheckAnswersZeroWhateverVersionsAFreshClientSends) {
    const char* bodies[] = {
        "&ver_app=1.0.0&ver=0.0.0&ver_gacha=0.0.0&ver_event=0.0.0&size=l&uid=dev-1&fb_id=null&fb_email=null",
        "&ver_app=9.9.9&ver=01.30.05&ver_gacha=7&ver_event=x&size=s",
        "",
    };
    // The empty body sends ldata alone, so the versions may be missing as well as old, new or
    // malformed.
    for (const char* body : bodies) EXPECT_EQ(errorCdOf("ver/cf", body), 0) << body;
}

TEST_F(DevServerTest, RegistrationReplyIsTheTokenOfANewAccount) {
    // No ldata is sent, since the account is only created by this request.
    auto res = post("entry/pre_entry", "ver_app=1.0.0&uid=dev-new-7&email=player@example.com&ver=0.0.0&type=2");
    ASSERT_TRUE(res);
    rapidjson::Document doc;
    ASSERT_TRUE(decodeReply(res->body, doc));
    EXPECT_EQ(doc["error_cd"].GetInt(), 0);
    std::string memberId = member(doc, "member_id");
    EXPECT_FALSE(memberId.empty());
    EXPECT_FALSE(member(doc, "user_data").empty());
    EXPECT_FALSE(member(doc, "num_key").empty());
    EXPECT_FALSE(member(doc, "str_key").empty());

    // The game keeps the raw reply text as its token and sends it back as ldata.
    std::string newToken = res->body;
    // The token goes into the form without escaping. Form values are not percent-decoded and split
    // at the first "=", so Base64 padding at its end survives.
    auto login = post("entry/login_member", "ldata=" + newToken);
    ASSERT_TRUE(login);
    rapidjson::Document again;
    ASSERT_TRUE(decodeReply(login->body, again));
    EXPECT_EQ(member(again, "member_id"), memberId);

    auto records = server->log().records();
    // One record for the registration and one for the login. The login is logged under "player-"
    // plus the member id, which shows that the token was matched to the new account.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].account, "player-" + memberId);
    // The new account and its device outlive the server in the state directory.
    EXPECT_TRUE(std::filesystem::exists(root + "/state/accounts.json"));
}

TEST_F(DevServerTest, HandoverStepOneMovesAKnownCodeAndRefusesOthers) {
    auto res = post("xxx/hand/MOVE1234", "ldata=" + token);
    ASSERT_TRUE(res);
    rapidjson::Document moved;
    ASSERT_TRUE(decodeReply(res->body, moved));
    EXPECT_EQ(moved["error_cd"].GetInt(), 0);
    // The code belongs to another account, so the reply names that account's member id and not the
    // one of the token that was sent.
    EXPECT_EQ(member(moved, "member_id"), "100002");
    EXPECT_FALSE(member(moved, "str_key").empty());

    EXPECT_EQ(errorCdOf("xxx/hand/WRONG99"), 200001);
    // An empty code gets the same refusal as a wrong one. It is still a normal reply with status
    // 200, or errorCdOf would answer -2.
    EXPECT_EQ(errorCdOf("xxx/hand/"), 200001);
}

TEST_F(DevServerTest, FirstLaunchCheckIsNewOnlyForAnUnseenDevice) {
    // Asking has a side effect: the server remembers the id, so the same question gives true once
    // and false from then on. A reply that can't be decoded fails the test here and counts as not
    // new.
    auto isNew = [&](const std::string& id) {
        auto res = post("elinej/isnew/" + id, "ldata=&ver=0.0.0&type=2");
        rapidjson::Document doc;
        EXPECT_TRUE(res && decodeReply(res->body, doc));
        return doc.IsObject() && doc.HasMember("is_new") && doc["is_new"].GetBool();
    };
    EXPECT_TRUE(isNew("dev-first-1"));
    EXPECT_FALSE(isNew("dev-first-1"));
    EXPECT_FALSE(isNew("dev-road-0001"));  // known to the world
    // The game percent-encodes odd bytes of the id; the server sees the decoded id.
    EXPECT_TRUE(isNew("dev%20odd%2Fid"));
    // The decoded id contains a blank and a slash, yet it is still remembered as one device.
    EXPECT_FALSE(isNew("dev%20odd%2Fid"));
}

TEST_F(DevServerTest, BattleReplyIsAWholeBattle) {
    auto res = post("battle/start", "ldata=" + token);
    ASSERT_TRUE(res);
    rapidjson::Document battle;
    ASSERT_TRUE(decodeReply(res->body, battle));
    EXPECT_FALSE(member(battle, "key").empty());
    EXPECT_FALSE(member(battle, "stage_name").empty());
    // An "error" member may be absent or hold another value; only the integer 9 fails the test.
    EXPECT_FALSE(battle.HasMember("error") && battle["error"].IsInt() && battle["error"].GetInt() == 9);
    ASSERT_TRUE(battle["battle_count"].IsInt());

    // Gathers the ids of the commands in this reply, so that the units below can be checked
    // against them. A unit that names a command outside the set would point at nothing the battle
    // delivers.
    std::set<int> commandIds;
    ASSERT_TRUE(battle["commands"].IsArray());
    for (const auto& command : battle["commands"].GetArray()) commandIds.insert(command["id"].GetInt());
    EXPECT_FALSE(commandIds.empty());

    ASSERT_TRUE(battle["mys"].IsArray());
    EXPECT_EQ(battle["mys"].Size(), 5u);
    for (const auto& unit : battle["mys"].GetArray()) {
        EXPECT_GT(unit["hp"].GetInt(), 0);
        EXPECT_TRUE(commandIds.count(unit["m_command_id1"].GetInt())) << member(unit, "name");
    }

    ASSERT_TRUE(battle["battles"].IsArray());
    // The reply states its sizes twice, as a number and as an array, and the two must agree:
    // battle_count with battles, and vs_num with vss in each wave. Here that means 3 waves.
    EXPECT_EQ(static_cast<int>(battle["battles"].Size()), battle["battle_count"].GetInt());
    EXPECT_EQ(battle["battles"].Size(), 3u);
    for (const auto& wave : battle["battles"].GetArray()) {
        ASSERT_TRUE(wave["vss"].IsArray());
        EXPECT_EQ(static_cast<int>(wave["vss"].Size()), wave["vs_num"].GetInt());
        for (const auto& enemy : wave["vss"].GetArray())
            EXPECT_TRUE(commandIds.count(enemy["m_command_id1"].GetInt())) << member(enemy, "name");
    }
}

TEST_F(DevServerTest, ResultRecordNamesItsStageAndAPageThatExists) {
    auto res = post("result/quest/1", "ldata=" + token);
    ASSERT_TRUE(res);
    rapidjson::Document record;
    ASSERT_TRUE(decodeReply(res->body, record));
    EXPECT_EQ(record["error_cd"].GetInt(), 100000);
    EXPECT_FALSE(member(record, "STAGE_NAME").empty());
    std::string page = member(record, "RESULT_URL");
    ASSERT_FALSE(page.empty());
    // RESULT_URL is a path without a leading slash, so one is added before the page is fetched.
    auto html = client->Get(("/" + page).c_str());
    ASSERT_TRUE(html);
    EXPECT_EQ(html->status, 200);
    // Searched for rather than compared, because the header may carry a charset after the type.
    EXPECT_NE(html->get_header_value("Content-Type").find("text/html"), std::string::npos);
}

// The road: the home page offers the waiting result on autoplay; once the result record
// has been fetched, the home page has no autoplay link and the road ends there.
TEST_F(DevServerTest, HomePageOffersTheWaitingResultUntilItIsFetched) {
    std::string pageBody = "ldata=" + token + "&ver=0.0.0&ver_gacha=0.0.0&ver_event=0.0.0&size=l";
    auto home = post("mypage/index", pageBody);
    ASSERT_TRUE(home);
    // The slashes of "result/quest/1" are written as %2F, so the whole path stays one part of the
    // native link and "show" remains a part of its own.
    const std::string link = "data-autoplay=\"1\" href=\"native://questresult/result%2Fquest%2F1/show\"";
    ASSERT_NE(home->body.find(link), std::string::npos) << home->body;

    // native://questresult/<controller>/... : the percent-decoded controller is the path.
    EXPECT_EQ(errorCdOf("result/quest/1"), 100000);

    // The same body is posted again, so the missing link can only come from the result fetched in
    // between.
    auto back = post("mypage/index", pageBody);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200);
    EXPECT_EQ(back->body.find("data-autoplay"), std::string::npos) << back->body;
}

TEST_F(DevServerTest, StateDirectoryCarriesTheWorldIntoTheNextRun) {
    auto registered = post("entry/pre_entry", "ver_app=1.0.0&uid=dev-next-run&email=&ver=0.0.0&type=2");
    ASSERT_TRUE(registered);
    std::string newToken = registered->body;
    // Fetching the result uses it up. The home page after the restart must still know this, or it
    // would offer the result again.
    EXPECT_EQ(errorCdOf("result/quest/1"), 100000);

    startServer({});  // same state directory
    auto home = post("mypage/index", "ldata=" + token);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->body.find("data-autoplay"), std::string::npos);
    ASSERT_TRUE(post("ver/cf", "ldata=" + newToken));
    // The new server's log holds only the two requests made since the restart: the home page and
    // the version check.
    auto records = server->log().records();
    ASSERT_EQ(records.size(), 2u);
    // Comparing rfind from position 0 with 0 means "starts with". The token was issued before the
    // restart, so the account must have been read back from the state directory.
    EXPECT_EQ(records[1].account.rfind("player-", 0), 0u) << records[1].account;

    auto perms = std::filesystem::status(root + "/state/accounts.json").permissions();
    // Neither the group nor other users may have any access to the accounts file; the owner's bits
    // are not checked.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(DevServerTest, EveryWebPageIsServed) {
    const char* pages[] = {
        "mypage/index", "battleend/start", "tuto/index/2?bgm=9", "handover2/input_code/1",
        "handover2/end", "quest/result", "err/fatal",
    };
    for (const char* page : pages) {
        // A plain GET without a token, so each page must also render when no account is named.
        auto res = client->Get((std::string("/") + page).c_str());
        ASSERT_TRUE(res) << page;
        EXPECT_EQ(res->status, 200) << page;
        EXPECT_NE(res->body.find("<html>"), std::string::npos) << page;
        EXPECT_EQ(res->body.find("{{"), std::string::npos) << page;  // every template form rendered
    }
    auto handover = client->Get("/handover2/input_code/1");
    EXPECT_NE(handover->body.find("href=\"native://handover/MOVE1234\""), std::string::npos);
    // Links back to the server use the host name the client used.
    auto battleEnd = client->Get("/battleend/start");
    EXPECT_NE(battleEnd->body.find("href=\"" + server->baseUrl() + "quest/result\""), std::string::npos);
    // Reaches the same server under another name. The link must change with the name in the
    // request, so it can't be built from one fixed base address.
    httplib::Client byName("localhost", server->port());
    auto named = byName.Get("/battleend/start");
    ASSERT_TRUE(named);
    std::string localhostBase = "http://localhost:" + std::to_string(server->port()) + "/";
    EXPECT_NE(named->body.find("href=\"" + localhostBase + "quest/result\""), std::string::npos);
}

TEST_F(DevServerTest, UnknownAndUnsafePathsAreNotFound) {
    // Three of the paths hide ".." or its slash behind percent escapes, so a check made only on
    // the raw text would miss them.
    const char* paths[] = {"no/such/thing", "..%2Fworld", "api/..%2F..%2Fworld", "%2E%2E/world"};
    for (const char* path : paths) {
        auto res = post(path, "ldata=" + token);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        rapidjson::Document doc;
        // The body of a 404 must not pass for an API reply, so it may not decode to a JSON object.
        EXPECT_FALSE(decodeReply(res->body, doc)) << path;
    }
}

TEST_F(DevServerTest, DoubledSlashesReachTheSamePage) {
    auto res = client->Get("//mypage//index/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(DevServerTest, CharacterMasterOfTheViewerAnswersAGetWithRecordsAndNoCode) {
    auto res = client->Get("/battle/out_datalist/1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    rapidjson::Document doc;
    ASSERT_TRUE(decodeReply(res->body, doc));
    EXPECT_FALSE(doc.HasMember("error_cd"));
    int moveThree = 0, sizeThree = 0;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        SCOPED_TRACE(it->name.GetString());
        ASSERT_TRUE(it->value.IsObject());
        for (const char* key : {"name", "id", "atk_type", "rare", "size", "move"}) EXPECT_TRUE(it->value.HasMember(key)) << key;
        // The records are keyed by their own id, so a record with id 12 has to sit under the name
        // "12".
        EXPECT_EQ(std::to_string(it->value["id"].GetInt()), it->name.GetString());
        // The comparison adds 1 or 0, so these count the records with move 3 and with size 3.
        // Exactly one of each is expected below.
        moveThree += it->value["move"].GetInt() == 3;
        sizeThree += it->value["size"].GetInt() == 3;
    }
    EXPECT_GE(doc.MemberCount(), 3u);
    EXPECT_EQ(moveThree, 1);
    EXPECT_EQ(sizeThree, 1);
    EXPECT_NE(logText().find("GET battle/out_datalist/1 account=none"), std::string::npos) << logText();
}
