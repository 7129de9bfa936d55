/*
 * Drives the battle result scene against scripted server replies. A fetching test sets a reply or
 * a failure for the result address, opens the scene and steps frames by hand. Opening raises the
 * progress display, the first frame sends the request and the second delivers the reply, so
 * frame(2) stands for one complete exchange. The reply then decides which record and page driver
 * the scene builds, or which alert it shows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "app/launch/GameScenes.h"
#include "result/BRMaskLayer.h"
#include "result/BattleResultData.h"
#include "result/BattleResultLayer.h"
#include "result/BattleResultScene.h"
#include "result/DeepDungeonResultData.h"
#include "result/DeepDungeonResultLayer.h"
#include "result/PvPBattleResultData.h"
#include "result/PvPBattleResultLayer.h"
#include "result/ResultTestSupport.h"

namespace {

// The tests read back two of these fields: STAGE_NAME, which also makes the result a quest, and
// POINT_GET, whose 1200 comes out as the coin value.
const char* const kQuestReply = R"({"error_cd":100000,"STAGE_NAME":"Gate of Reeds","POINT_GET":1200,
  "LEVEL":12,"LEVEL_UP_NUM":1,"EXP":"100,250","EXP_FIRST":40,"EXP_BEFORE":70,"EXP_GET":60,
  "CARD_NUM":1,"CARD_ID1":5001,"RESULT_URL":"quest/index/3","RESULT_URL2":"friend/request/1"})";

class BattleResultSceneTest : public ResultSceneTest {
protected:
    // Also called by hand in the table-driven test, so the access URL is set again for each of its
    // cases.
    void SetUp() override {
        ResultSceneTest::SetUp();
        // As the hub's "questresult" command leaves it.
        BattleResultScene::_accessUrl = "quest/result/10";
    }

    // Opens the result scene, keeping it alive past its replacement.
    BattleResultScene* open() {
        scene_ = SceneManager::sharedManager()->replace(scene_def::BATTLE_RESULT_SCENE);
        // A scene of another type gives null here, so a wrong registration shows up at the
        // caller's first check.
        return dynamic_cast<BattleResultScene*>(scene_.get());
    }
};

TEST_F(BattleResultSceneTest, QuestResultPushesItsPageDriverOverTheMaskWithTheResultMusic) {
    answer("quest/result/10", kQuestReply);
    BattleResultScene* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(progress);
    frame();
    // The whole body is compared, so a changed field order fails here just as a changed value
    // does.
    EXPECT_EQ(sentTo("quest/result/10").body, "ldata=TOKEN64&ver=0.0.0&type=2&size=l");

    frame();
    ASSERT_NE(s->getBattleResultData(), nullptr);
    EXPECT_EQ(s->getResultKind(), BattleResultScene::ResultKind::QUEST);
    EXPECT_EQ(s->getBattleResultData()->getStageName(), "Gate of Reeds");
    EXPECT_EQ(s->getBattleResultData()->getCoinValue(), 1200);
    // The static reply pointer is null again by the time the record can be read, so later code has
    // to use the record.
    EXPECT_EQ(BattleResultScene::_json, nullptr);
    EXPECT_FALSE(progress);
    EXPECT_EQ(VQAudioEngine::sharedInstance()->bgmFilePath(), "sounds/web/bgm/result.mp3");
    auto* driver = dynamic_cast<BattleResultLayer*>(s->getResultLayer());
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getParent(), s->getContentsLayer());
    EXPECT_NE(find<BRMaskLayer>(s->getFooterLayer()), nullptr);
    // The pages play now: nothing is deleted and the scene stays.
    EXPECT_EQ(battle->count("deleteAll"), 0);
    EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_RESULT_SCENE);

    // The reference in scene_ is what keeps the raw pointer s usable after the director has moved
    // to the next scene.
    SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
    frame();
    EXPECT_NE(engine::Director::shared().runningScene(), s);
    // Leaving from any page deletes the battle data; the record outlives the exit.
    EXPECT_EQ(battle->count("deleteAll"), 1);
    EXPECT_NE(s->getBattleResultData(), nullptr);
    EXPECT_FALSE(engine::Journal::shared().find("texture", "removeAll").empty());
}

// IS_DEEP decides first, then a non-empty STAGE_NAME, and a reply with neither counts as versus.
// So IS_DEEP true with stage "B5" gives DEEP_DUNGEON, while IS_DEEP 0 with an empty name passes
// both checks by and gives PVP.
TEST_F(BattleResultSceneTest, KindOfResultChoosesTheRecordAndTheDriver) {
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
        // The framework has already called SetUp and will call TearDown after the body, so this
        // order keeps the calls paired while giving each case a fresh fixture.
        TearDown();
        SetUp();
        answer("quest/result/10", c.reply);
        BattleResultScene* s = open();
        frame(2);
        EXPECT_EQ(s->getResultKind(), c.kind);
        BattleResultData* data = s->getBattleResultData();
        ASSERT_NE(data, nullptr);
        VQLayer* driver = s->getResultLayer();
        switch (c.kind) {
            case BattleResultScene::ResultKind::DEEP_DUNGEON:
                EXPECT_NE(dynamic_cast<DeepDungeonResultData*>(data), nullptr);
                EXPECT_NE(dynamic_cast<DeepDungeonResultLayer*>(driver), nullptr);
                break;
            case BattleResultScene::ResultKind::QUEST:
                // typeid asks for the exact class: a dynamic_cast to BattleResultData would also
                // accept the more specific records and let a wrong choice pass.
                EXPECT_EQ(typeid(*data), typeid(BattleResultData));
                EXPECT_EQ(typeid(*driver), typeid(BattleResultLayer));
                break;
            default:
                EXPECT_NE(dynamic_cast<PvPBattleResultData*>(data), nullptr);
                EXPECT_NE(dynamic_cast<PvPBattleResultLayer*>(driver), nullptr);
                break;
        }
        EXPECT_NE(find<BRMaskLayer>(s->getFooterLayer()), nullptr);
        EXPECT_EQ(lastSceneRequest(), scene_def::BATTLE_RESULT_SCENE);
    }
}

// A failed transfer and a reply without error_cd are told apart by the alert text. Neither one
// leaves the scene.
TEST_F(BattleResultSceneTest, FailuresFollowTheFeatureFrameAndKeepTheBattleData) {
    failTransfer("quest/result/10");
    BattleResultScene* s = open();
    frame(2);
    EXPECT_FALSE(progress);
    EXPECT_EQ(s->getBattleResultData(), nullptr);
    auto shown = alertsIn(s);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(messageOf(shown[0]), "ConnectionError_Retry");

    // The new reply has to be set before OK is pressed, because the press starts the second
    // request.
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
    // After two frames id 1 has become 2 and id 3 has become 4.
    for (int id : {1, 3}) {
        s->changeRunningLayerId(id);
        frame(2);  // the id, then the one it asks for
        EXPECT_EQ(s->getRunningLayerId(), id + 1);
    }
    frame(2);
    // The single send is the fetch made on opening; stepping the ids added none.
    EXPECT_EQ(sendsTo("quest/result/10"), 1);
}

TEST_F(BattleResultSceneTest, LaunchRegistersTheTitleAndTheResultScene) {
    SceneManager* scenes = SceneManager::sharedManager();
    // Unregistering first means the check below can pass only through registerAll, whatever was
    // registered before.
    scenes->unregisterScene(scene_def::BATTLE_RESULT_SCENE);
    GameScenes::registerAll();
    EXPECT_TRUE(scenes->isRegistered(scene_def::TITLE_SCENE));
    EXPECT_TRUE(scenes->isRegistered(scene_def::BATTLE_RESULT_SCENE));
}

}  // namespace
