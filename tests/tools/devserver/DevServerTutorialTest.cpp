// The tutorial battle the server hands out and the tutorial's result it takes back on the
// tutorial page.

#include <string>

#include "Base64Codec.h"
#include "DevServerFixture.h"

namespace {

// Adds the "novice" account, for which the tutorial is still due, and the steps of its tutorial:
// start the battle, post its end, look at the home page.
class DevServerTutorialTest : public DevServerTest {
protected:
    // The base SetUp has to run first, because it starts the server that is asked for the token
    // here.
    void SetUp() override {
        DevServerTest::SetUp();
        novice = server->tokenFor("novice");
        ASSERT_FALSE(novice.empty());
    }
    // Starts a tutorial battle, leaves the decoded reply in battle and answers its key. An empty
    // string stands for any failure, so callers check for that before using the key.
    std::string startTutorial(rapidjson::Document& battle) {
        auto res = post("battle/tutobattle", "ldata=" + novice);
        if (!res || !decodeReply(res->body, battle) || !battle.HasMember("key") || !battle["key"].IsString())
            return std::string();
        return battle["key"].GetString();
    }
    // What the web hub posts to the tutorial page once the tutorial has ended.
    std::string postTutorialEnd(const std::string& key, const std::string& result = "1") {
        auto res = post("tuto/index/2?bgm=9",
                        "key=" + key + "&result=" + result + "&comb=0&damage=0&damage_comb=0&ldata=" + novice);
        return res ? res->body : std::string();
    }
    // The GET carries no token, so the version check posted just before it is what tells the
    // server whose home page to show.
    std::string homePage() {
        post("ver/cf", "ldata=" + novice);
        auto home = client->Get("/mypage/index");
        return home ? home->body : std::string();
    }

    std::string novice;
};

// While this link is on a page the tutorial is still due; the tests use it as the visible sign of
// that state.
const char* const kTutorialLink = "data-autoplay=\"1\" href=\"native://tutobattle/tuto/1\"";

}  // namespace

TEST_F(DevServerTutorialTest, TheTutorialBattleIsBuiltForTheScriptWithAFreshKey) {
    rapidjson::Document battle;
    EXPECT_EQ(startTutorial(battle), "bk-novice-1");
    EXPECT_EQ(battle["error_cd"].GetInt(), 100000);
    ASSERT_EQ(battle["mys"].Size(), 4u);
    for (const auto& unit : battle["mys"].GetArray()) {
        EXPECT_GE(unit["mp_max"].GetInt(), 400);  // the third and fourth commands light
        EXPECT_EQ(unit["m_command_id3"].GetInt(), 1003);
        EXPECT_EQ(unit["m_command_id4"].GetInt(), 1004);
    }
    ASSERT_EQ(battle["battles"].Size(), 3u);
    EXPECT_EQ(battle["battle_count"].GetInt(), 3);
    EXPECT_EQ(battle["battles"][0]["vss"].Size(), 3u);  // enemies 7, 8, 9
    EXPECT_EQ(battle["battles"][2]["vss"].Size(), 1u);  // the boss, 7
    // Starting again gives a new key, with the number going from 1 to 2.
    EXPECT_EQ(startTutorial(battle), "bk-novice-2");
}

TEST_F(DevServerTutorialTest, TheResultWithTheOpenKeyEndsTheTutorialOnce) {
    EXPECT_NE(homePage().find(kTutorialLink), std::string::npos);
    rapidjson::Document battle;
    // The end of the tutorial is only accepted with the key of the open battle, so a battle has to
    // be started first.
    const std::string key = startTutorial(battle);
    ASSERT_FALSE(key.empty());

    std::string page = postTutorialEnd(key);
    EXPECT_EQ(page.find("data-autoplay"), std::string::npos) << page;
    EXPECT_NE(logText().find("tutorial result accepted"), std::string::npos) << logText();
    EXPECT_EQ(logText().find(key), std::string::npos);  // the key is masked
    EXPECT_EQ(homePage().find(kTutorialLink), std::string::npos);
    // Sending the same end twice does no harm: the second one is logged as already recorded.
    postTutorialEnd(key);
    EXPECT_NE(logText().find("tutorial result already recorded"), std::string::npos);
}

TEST_F(DevServerTutorialTest, AnotherKeyOrResultLeavesTheTutorialDue) {
    rapidjson::Document battle;
    const std::string key = startTutorial(battle);
    // This key was never handed out, so the result is refused and the page still offers the
    // tutorial.
    std::string page = postTutorialEnd("bk-novice-99");
    EXPECT_NE(page.find(kTutorialLink), std::string::npos);
    EXPECT_NE(logText().find("tutorial result refused: \"key\" is not the open battle's"), std::string::npos)
        << logText();
    // Now the key is right but the result is 9, so the refusal names the result instead. The
    // tutorial stays due after both attempts.
    postTutorialEnd(key, "9");
    EXPECT_NE(logText().find("tutorial result refused: \"result\" is not 1"), std::string::npos) << logText();
    EXPECT_NE(homePage().find(kTutorialLink), std::string::npos);
    // A page fetched without a body changes nothing either.
    auto res = client->Get("/tuto/index/2");
    ASSERT_TRUE(res);
    EXPECT_NE(res->body.find(kTutorialLink), std::string::npos);
}
