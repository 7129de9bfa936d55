#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/sound/AudioManager.h"
#include "app/FakeBattleHousekeeping.h"
#include "app/launch/GameScenes.h"
#include "app/RecordingScene.h"
#include "app/SceneTestSupport.h"
#include "app/sound/VQAudioEngine.h"
#include "app/web/WebScene.h"
#include "result/BattleResultData.h"
#include "result/BattleResultScene.h"

namespace {

const char* const kQuestReply = R"({"error_cd":100000,"STAGE_NAME":"Gate of Reeds","POINT_GET":1200,
  "LEVEL":12,"LEVEL_UP_NUM":1,"EXP":"100,250","EXP_FIRST":40,"EXP_BEFORE":70,"EXP_GET":60,
  "CARD_NUM":1,"CARD_ID1":5001,"RESULT_URL":"quest/index/3","RESULT_URL2":"friend/request/1"})";

class BattleResultSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        battle = std::make_unique<FakeBattleHousekeeping>();
        battle->install();
        writeTexts({"ConnectionError_Retry", "ConnectionError_Retry_Contact"});
        env.writeWritable("AppData/sounds/mapping.plist",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                          "<key>6</key><string>sounds/web/bgm/result.mp3</string></dict></plist>");
        AudioManager::sharedManager()->init();
        SceneManager* scenes = SceneManager::sharedManager();
        scenes->registerScene(scene_def::WEB_SCENE, RecordingScene::creator("web"));
        BattleResultScene::registerScenes(scenes);
        // As the hub's "questresult" command leaves it.
        BattleResultScene::_accessUrl = "quest/result/10";
    }
    void TearDown() override {
        battle.reset();
        SceneTest::TearDown();
    }

    // Opens the result scene, keeping it alive past its replacement.
    BattleResultScene* open() {
        scene_ = SceneManager::sharedManager()->replace(scene_def::BATTLE_RESULT_SCENE);
        return dynamic_cast<BattleResultScene*>(scene_.get());
    }

    std::unique_ptr<FakeBattleHousekeeping> battle;
    engine::RefPtr<VQScene> scene_;
};

TEST_F(BattleResultSceneTest, QuestResultIsReadAndHandsBackToThePageItNames) {
    answer("quest/result/10", kQuestReply);
    BattleResultScene* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(progress);
    frame();
    EXPECT_EQ(sentTo("quest/result/10").body, "ldata=TOKEN64&ver=0.0.0&type=2&size=l");
    EXPECT_EQ(battle->count("deleteAll"), 0);

    frame();
    ASSERT_NE(s->getBattleResultData(), nullptr);
    EXPECT_EQ(s->getResultKind(), BattleResultScene::ResultKind::QUEST);
    EXPECT_EQ(s->getBattleResultData()->getStageName(), "Gate of Reeds");
    EXPECT_EQ(s->getBattleResultData()->getCoinValue(), 1200);
    EXPECT_EQ(BattleResultScene::_json, nullptr);
    EXPECT_EQ(VQAudioEngine::sharedInstance()->bgmFilePath(), "sounds/web/bgm/result.mp3");
    // The end of the quest pages.
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(WebScene::_accessUrl, "quest/index/3");
    EXPECT_EQ(battle->count("deleteAll"), 1);
    EXPECT_TRUE(progress);
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);

    frame();
    EXPECT_NE(engine::Director::shared().runningScene(), s);
    // Leaving deletes the battle data again; the record outlives the exit.
    EXPECT_EQ(battle->count("deleteAll"), 2);
    EXPECT_NE(s->getBattleResultData(), nullptr);
    EXPECT_FALSE(engine::Journal::shared().find("texture", "removeAll").empty());
}

TEST_F(BattleResultSceneTest, KindOfResultComesFromTheReply) {
    struct Case {
        const char* name;
        const char* reply;
        BattleResultScene::ResultKind kind;
    };
    const Case cases[] = {
        {"deep dungeon wins over a stage name", R"({"error_cd":100000,"IS_DEEP":true,"STAGE_NAME":"B5"})",
         BattleResultScene::ResultKind::DEEP_DUNGEON},
        {"quest", R"({"error_cd":100000,"STAGE_NAME":"Gate"})", BattleResultScene::ResultKind::QUEST},
        {"versus: neither", R"({"error_cd":100000,"RESULT_URL":"pvp/top"})", BattleResultScene::ResultKind::PVP},
        {"versus: empty stage name", R"({"error_cd":100000,"STAGE_NAME":"","IS_DEEP":0})",
         BattleResultScene::ResultKind::PVP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        answer("quest/result/10", c.reply);
        BattleResultScene* s = open();
        frame(2);
        EXPECT_EQ(s->getResultKind(), c.kind);
        ASSERT_NE(s->getBattleResultData(), nullptr);
        EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
    }
}

TEST_F(BattleResultSceneTest, FailuresFollowTheFeatureFrameAndKeepTheBattleData) {
    failTransfer("quest/result/10");
    BattleResultScene* s = open();
    frame(2);
    EXPECT_FALSE(progress);
    EXPECT_EQ(s->getBattleResultData(), nullptr);
    auto shown = alertsIn(s);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(messageOf(shown[0]), "ConnectionError_Retry");

    answer("quest/result/10", "{}");
    pressOk(shown[0]);
    frame(2);
    EXPECT_EQ(sendsTo("quest/result/10"), 2);
    shown = alertsIn(s);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(messageOf(shown[0]), "ConnectionError_Retry_Contact");
    EXPECT_EQ(battle->count("deleteAll"), 0);
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_RESULT_SCENE);
}

TEST_F(BattleResultSceneTest, LayerHookOnlyStepsItsIdsAndNeverFetchesAgain) {
    answer("quest/result/10", "{}");
    BattleResultScene* s = open();
    frame(2);
    s->scheduleUpdate();
    for (int id : {1, 3}) {
        s->changeRunningLayerId(id);
        frame(2);  // the id, then the one it asks for
        EXPECT_EQ(s->getRunningLayerId(), id + 1);
    }
    frame(2);
    EXPECT_EQ(sendsTo("quest/result/10"), 1);
}

TEST_F(BattleResultSceneTest, LaunchRegistersTheTitleAndTheResultScene) {
    SceneManager* scenes = SceneManager::sharedManager();
    scenes->unregisterScene(scene_def::BATTLE_RESULT_SCENE);
    GameScenes::registerAll();
    EXPECT_TRUE(scenes->isRegistered(scene_def::TITLE_SCENE));
    EXPECT_TRUE(scenes->isRegistered(scene_def::BATTLE_RESULT_SCENE));
}

}  // namespace
