// The battles the server hands out and the results it takes back: a fresh key per battle,
// one result per key, and refused bodies answered with the error page and no effects.

#include <string>
#include <utility>
#include <vector>

#include "Base64Codec.h"
#include "DevServerFixture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A cleared battle's result body in the game's order, for the key given.
Pairs clearBody(const std::string& key) {
    using devserver::encodeBase64;
    // The counts and the result go as plain text, while the values from damage onwards are Base64
    // of their text. The alive strings hold one digit per fighter after the "#": six for the
    // player's units and three for the enemies, matching the battle the fighter account is given.
    return {{"key", key},
            {"total_wait", "412"},
            {"total_time", "96"},
            {"result", "1"},
            {"comb", "7"},
            {"damage_comb", "0"},
            {"continue_num", "0"},
            {"damage", encodeBase64("0")},
            {"rest_hp", encodeBase64("0")},
            {"my_hp_rest", encodeBase64("5840")},
            {"vs_hp_rest", encodeBase64("0")},
            {"my_damage", encodeBase64("1950")},
            {"vs_damage", encodeBase64("-12")},
            {"my_alives", encodeBase64("#111111")},
            {"vs_alives", encodeBase64("#000")}};
}

// Joins the pairs in their given order without URL escaping, so {a,1},{b,2} becomes a=1&b=2. No
// pairs give an empty string.
std::string render(const Pairs& pairs) {
    std::string body;
    for (const auto& [key, value] : pairs) body += (body.empty() ? "" : "&") + key + "=" + value;
    return body;
}

// Works on its own copy, so the caller's pairs stay as they were. A key that is not present is not
// added.
Pairs with(Pairs pairs, const std::string& key, const std::string& value) {
    for (auto& pair : pairs)
        if (pair.first == key) pair.second = value;
    return pairs;
}

// Drops the named pair and keeps the order of the rest.
Pairs without(Pairs pairs, const std::string& key) {
    Pairs kept;
    for (auto& pair : pairs)
        if (pair.first != key) kept.push_back(pair);
    return kept;
}

class DevServerBattlesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        fighter = server->tokenFor("fighter");
        ASSERT_FALSE(fighter.empty());
    }

    // The battle "battle/start" answers the fighter.
    std::string startBattle(rapidjson::Document& battle) {
        // Fills battle with the decoded reply and returns its key. A failed request, an
        // undecodable reply or a key that is missing or not a string gives an empty string, which
        // callers must check before using the key.
        auto res = post("battle/start", "ldata=" + fighter);
        if (!res || !decodeReply(res->body, battle) || !battle.HasMember("key") || !battle["key"].IsString())
            return std::string();
        return battle["key"].GetString();
    }

    httplib::Result postResult(const Pairs& pairs) {
        // The token and version follow the result pairs. With no pairs the body starts at
        // "&ldata=", so the server still knows the account but finds no key.
        return post("battleend/start", render(pairs) + "&ldata=" + fighter + "&ver=01.20.03");
    }

    std::string homePage() {
        post("ver/cf", "ldata=" + fighter);  // pages fetched by GET act for the last account
        auto home = client->Get("/mypage/index");
        return home ? home->body : std::string();
    }

    // The server's own record of open battles and recorded results as JSON text, or an empty
    // string if the control route fails.
    std::string battles() {
        auto res = client->Get("/__control/battles");
        return res && res->status == 200 ? res->body : std::string();
    }

    std::string fighter;
};

// Its presence on the home page shows that the battle is still due; once a clear is recorded it
// must be gone.
const char* const kBattleLink = "data-autoplay=\"1\" href=\"native://battle/quest/30107\"";

}  // namespace

TEST_F(DevServerBattlesTest, EachBattleStartGetsAFreshKeyKeptAsTheOpenBattle) {
    rapidjson::Document battle;
    EXPECT_EQ(startBattle(battle), "bk-fighter-1");
    // The account's own battle: one wave of three, six units, a talk, the loading pieces.
    ASSERT_TRUE(battle["battles"].IsArray());
    EXPECT_EQ(battle["battles"].Size(), 1u);
    EXPECT_EQ(battle["battles"][0]["vss"].Size(), 3u);
    EXPECT_EQ(battle["battles"][0]["speaks_start"].Size(), 1u);
    EXPECT_EQ(battle["mys"].Size(), 6u);
    EXPECT_STREQ(battle["loading_id"].GetString(), "1#2");
    EXPECT_EQ(battle["error_cd"].GetInt(), 100000);
    // Each enemy sets the bit of its drop type, so the check does not depend on their order. Types
    // 3, 4 and 5 give 8 + 16 + 32 = 56; with three enemies, a repeated type would leave a bit
    // unset and fail.
    int dropTypes = 0;
    for (const auto& enemy : battle["battles"][0]["vss"].GetArray()) dropTypes |= 1 << enemy["drop_item_type"].GetInt();
    EXPECT_EQ(dropTypes, (1 << 3) | (1 << 4) | (1 << 5));  // coins, mana and a box

    EXPECT_EQ(startBattle(battle), "bk-fighter-2");
    // The second start replaces the first as the account's open battle, so only the newest key is
    // listed.
    EXPECT_NE(battles().find("\"open\":{\"fighter\":\"bk-fighter-2\"}"), std::string::npos) << battles();
    // An account without a battle of its own gets the canned one, keyed the same way.
    auto res = post("battle/start", "ldata=" + token);
    ASSERT_TRUE(res);
    ASSERT_TRUE(decodeReply(res->body, battle));
    // The number at the end counts per account: this one starts at 1 although the fighter has
    // already had two battles.
    EXPECT_STREQ(battle["key"].GetString(), "bk-road-1");
    EXPECT_EQ(battle["battles"].Size(), 3u);
    // The defeat battle may be continued once.
    const std::string fallen = server->tokenFor("fallen");
    res = post("battle/start", "ldata=" + fallen);
    ASSERT_TRUE(res && decodeReply(res->body, battle));
    EXPECT_STREQ(battle["key"].GetString(), "bk-fallen-1");
    EXPECT_EQ(battle["continue_limit"].GetInt(), 1);
}

TEST_F(DevServerBattlesTest, AResultIsRecordedOncePerKeyAndClearsTheDueBattle) {
    EXPECT_NE(homePage().find(kBattleLink), std::string::npos);
    rapidjson::Document battle;
    const std::string key = startBattle(battle);
    ASSERT_FALSE(key.empty());

    auto res = postResult(clearBody(key));
    ASSERT_TRUE(res);
    EXPECT_NE(res->body.find("href=\"" + server->baseUrl() + "quest/result\""), std::string::npos) << res->body;
    EXPECT_NE(battles().find("\"recorded\":[{\"key\":\"" + key + "\",\"account\":\"fighter\",\"result\":1}]"),
              std::string::npos)
        << battles();
    // Recording the result also closes the battle, leaving no account with an open one.
    EXPECT_NE(battles().find("\"open\":{}"), std::string::npos) << battles();
    EXPECT_EQ(homePage().find(kBattleLink), std::string::npos);

    // Sent again (a reload): the page again, nothing changes.
    res = postResult(with(clearBody(key), "result", "9"));
    ASSERT_TRUE(res);
    EXPECT_NE(res->body.find("quest/result"), std::string::npos);
    EXPECT_NE(battles().find("\"result\":1}"), std::string::npos) << battles();

    const std::string log = logText();
    // The key must not appear anywhere in the log; the request line shows a mask in its place
    // while the other pairs stay readable.
    EXPECT_EQ(log.find(key), std::string::npos) << "the battle key reached the log";
    EXPECT_NE(log.find("POST battleend/start account=fighter {key=<masked> total_wait=412"), std::string::npos) << log;
    EXPECT_NE(log.find("-> page, result 1 recorded"), std::string::npos) << log;
    EXPECT_NE(log.find("-> page, result 1 already recorded"), std::string::npos) << log;
}

TEST_F(DevServerBattlesTest, RefusedResultsAnswerTheErrorPageAndChangeNothing) {
    rapidjson::Document battle;
    const std::string key = startBattle(battle);
    ASSERT_FALSE(key.empty());
    struct Refused {
        const char* what;
        Pairs body;
        const char* reason;
    };
    // All but the last case alter a single pair of an otherwise valid body, so the refusal can
    // only come from that pair. The last sends no result pairs at all.
    const Refused cases[] = {
        {"wrong key", with(clearBody(key), "key", "bk-fighter-99"), "\"key\" is not the open battle's"},
        {"another account's key", with(clearBody(key), "key", "bk-road-1"), "\"key\" is not the open battle's"},
        {"missing pair", without(clearBody(key), "vs_damage"), "no \"vs_damage\""},
        {"result 4", with(clearBody(key), "result", "4"), "\"result\" is not 1, 2 or 9"},
        {"broken Base64", with(clearBody(key), "my_hp_rest", "NT%g0"), "\"my_hp_rest\" is not Base64"},
        {"Base64 of no number", with(clearBody(key), "damage", devserver::encodeBase64("12x")),
         "\"damage\" decodes to no \"%d\" text"},
        {"alive string of other digits", with(clearBody(key), "my_alives", devserver::encodeBase64("#1121")),
         "\"my_alives\" decodes to no \"#\" and 0/1 digits"},
        {"no body at all", {}, "no \"key\""},
    };
    for (const Refused& c : cases) {
        auto res = postResult(c.body);
        ASSERT_TRUE(res) << c.what;
        // A refusal still arrives with status 200; only the page's text and the log tell it from
        // an accepted result.
        EXPECT_EQ(res->status, 200) << c.what;
        EXPECT_NE(res->body.find("Something went wrong"), std::string::npos) << c.what;
        EXPECT_NE(logText().find(std::string("err/fatal page, refused: ") + c.reason), std::string::npos)
            << c.what << "\n"
            << logText();
    }
    EXPECT_NE(battles().find("\"recorded\":[]"), std::string::npos) << battles();
    // After all the refusals the original key is still open, so a correct result could still be
    // sent for it.
    EXPECT_NE(battles().find("\"open\":{\"fighter\":\"" + key + "\"}"), std::string::npos) << battles();
    // No effects: the battle is still due and no result waits.
    const std::string home = homePage();
    EXPECT_NE(home.find(kBattleLink), std::string::npos);
    EXPECT_EQ(home.find("quest-result"), std::string::npos);
    EXPECT_EQ(logText().find(key), std::string::npos);
}

// Starts a battle on one server and posts its result to another using the same state. The result
// being accepted shows that the open key was kept, and the next key ending in 2 shows that the
// account's count was kept too.
TEST_F(DevServerBattlesTest, OpenBattlesAndResultsOutliveARestartOnTheSameState) {
    rapidjson::Document battle;
    const std::string key = startBattle(battle);
    ASSERT_FALSE(key.empty());
    startServer({});
    // The token is asked for again because the server that issued the first one has been replaced.
    fighter = server->tokenFor("fighter");
    auto res = postResult(clearBody(key));
    ASSERT_TRUE(res);
    EXPECT_NE(logText().find("-> page, result 1 recorded"), std::string::npos) << logText();
    EXPECT_EQ(startBattle(battle), "bk-fighter-2");
}
