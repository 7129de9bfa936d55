#include <gtest/gtest.h>

#include <string>

#include "app/WebHubTestSupport.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "engine/platform/Files.h"

namespace {

const char* const kBattleJson = R"({"error_cd":100000,"stage":{"id":3}})";

class WebHubBattleTest : public WebHubTest {
protected:
    void SetUp() override {
        WebHubTest::SetUp();
        startHub();
        showServerPage();
    }
    int surfaceShows() const { return static_cast<int>(java->callsTo("glSurfaceViewVisible").size()); }
};

TEST_F(WebHubBattleTest, BattleStoresTheReplyConfirmsAndOpensTheBattle) {
    answer("battle/start", kBattleJson);
    answer("battle/onset", R"({"error_cd":100000})");
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, 2);
    EXPECT_FALSE(follow("native://battle/x"));
    EXPECT_EQ(progress, "full");
    EXPECT_FALSE(view()->isVisible());
    EXPECT_EQ(surfaceShows(), 1);
    EXPECT_EQ(hub()->getCurrentParser()->host(), "battle");

    frame(2);
    EXPECT_EQ(sentTo("battle/start").body, "ldata=TOKEN64&ver=0.0.0&type=2&size=l");
    // The old battle goes first; the new one is stored as it came.
    const auto& calls = battle->calls;
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"ensureSystem", "deleteAll", "destroySystem", "saveBattleDataWithString"}));
    EXPECT_EQ(battle->storedBattle, kBattleJson);
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 0);

    frame(2);
    EXPECT_EQ(sendsTo("battle/onset"), 1);
    EXPECT_TRUE(GameSettings::getBool(GameSettings::MAKED_BATTLE_DATA));
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_SCENE);
    EXPECT_EQ(progress, "full");  // it stays into the battle
}

TEST_F(WebHubBattleTest, TutorialBattleOpensWithoutConfirmation) {
    answer("battle/tutobattle", R"({"stage":{"id":1}})");  // an absent code goes on
    follow("native://tutobattle/x");
    frame(4);
    EXPECT_EQ(sendsTo("battle/tutobattle"), 1);
    EXPECT_EQ(sendsTo("battle/onset"), 0);
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_TUTO_SCENE);
    EXPECT_FALSE(view()->isVisible());
}

TEST_F(WebHubBattleTest, RefusedBattleTextShowsTheErrorPageAndNothingElse) {
    battle->acceptBattle = false;
    answer("battle/start", R"({"error_cd":9})");
    follow("native://battle/x");
    frame(4);
    EXPECT_EQ(lastLoad(), "GET " + page("err/fatal"));
    EXPECT_TRUE(view()->isVisible());
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(sendsTo("battle/onset"), 0);
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
}

TEST_F(WebHubBattleTest, ServerRefusalCodesShowTheErrorPage) {
    for (int code : {100001, 300001, 300002}) {
        SCOPED_TRACE(code);
        answer("battle/start", "{\"error_cd\":" + std::to_string(code) + "}");
        follow("native://battle/x");
        frame(4);
        EXPECT_EQ(lastLoad(), "GET " + page("err/fatal"));
        EXPECT_EQ(sendsTo("battle/onset"), 0);
        EXPECT_TRUE(alerts().empty());
        showServerPage("err/fatal");
        EXPECT_EQ(progress, "");
    }
}

TEST_F(WebHubBattleTest, EmptyBattleReplyLeadsToTheTitle) {
    answer("battle/start", "{}");
    follow("native://battle/x");
    frame(4);
    EXPECT_EQ(progress, "");
    EXPECT_EQ(alertMessage(), "ConnectionError_Retry_Contact");
    pressOk();
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

TEST_F(WebHubBattleTest, RetryAfterAFailedTransferResendsTheSameKindOfStart) {
    for (const char* kind : {"battle", "tutobattle"}) {
        SCOPED_TRACE(kind);
        const std::string path = std::string(kind) == "battle" ? "battle/start" : "battle/tutobattle";
        failTransfer(path);
        follow(std::string("native://") + kind + "/x");
        frame(4);
        EXPECT_EQ(progress, "");
        EXPECT_EQ(alertMessage(), "ConnectionError_Retry");
        EXPECT_EQ(battle->count("saveBattleDataWithString"), 0);
        transport->clearRecords();
        pressOk();
        EXPECT_EQ(progress, "full");
        frame(2);
        EXPECT_EQ(sendsTo(path), 1);
        EXPECT_EQ(sendsTo(path == "battle/start" ? "battle/tutobattle" : "battle/start"), 0);
        frame(2);
        for (VQAlertLayer* alert : alerts()) alert->disableTouch();
        transport->clearRecords();
    }
}

TEST_F(WebHubBattleTest, ConfirmationFailuresRetryOrLeadToTheTitle) {
    answer("battle/start", kBattleJson);
    failTransfer("battle/onset");
    follow("native://battle/x");
    frame(4);
    EXPECT_EQ(alertMessage(), "ConnectionError_Retry");
    EXPECT_EQ(progress, "");

    answer("battle/onset", R"({"error_cd":5})");
    pressOk();
    EXPECT_EQ(progress, "full");
    EXPECT_EQ(sendsTo("battle/start"), 1);
    frame(4);
    EXPECT_EQ(sendsTo("battle/onset"), 2);
    EXPECT_EQ(alertMessage(), "ConnectionError_Retry_Contact");
    EXPECT_FALSE(GameSettings::getBool(GameSettings::MAKED_BATTLE_DATA));
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
    pressOk();
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

TEST_F(WebHubBattleTest, WithoutTheBattleModelTheBattleTextIsStoredInItsFile) {
    battle.reset();  // the defaults
    answer("battle/start", kBattleJson);
    follow("native://battle/x");
    frame(2);
    SaveDataManager* saves = SaveDataManager::create();
    engine::RefDict* saved = saves->loadPlist(VQFileUtils::writablePathForUser() + "battle_data_json.plist");
    ASSERT_NE(saved, nullptr);
    auto* text = saved->getAs<engine::StringValue>("stage_data_dic");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->value(), kBattleJson);
}

TEST_F(WebHubBattleTest, WithoutTheBattleModelARefusedTextIsNotStored) {
    battle.reset();
    answer("battle/start", R"({"error":9})");
    follow("native://battle/x");
    frame(2);
    EXPECT_FALSE(engine::Files::shared().exists(VQFileUtils::writablePathForUser() + "battle_data_json.plist"));
    EXPECT_EQ(lastLoad(), "GET " + page("err/fatal"));
}

}  // namespace
