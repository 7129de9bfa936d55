/*
 * Plays the beginner mission screen from a server reply through its taps and timelines to the
 * moment it leaves. The fixture writes pictures and a text table, opens the scene with a reply
 * built for the test, and reaches the board through the top contents layer. Time moves when a test
 * calls play, so each test alternates taps and waits in the order the screen expects. Leaving is
 * checked by the hand-over to the hub and by the result address taken from the reply.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/Texture.h"
#include "feature/BeginnerMissionGetItemLayer.h"
#include "feature/BeginnerMissionLayer.h"
#include "feature/BeginnerMissionPanelLayer.h"
#include "feature/BeginnerMissionScene.h"

namespace {

constexpr const char* kPath = "mission/clear/3";

// Both values go in as bare JSON, without quotes: reply(3, false) ends in
// "CLEAR_NO":3,"ALL_CLEAR":false}. The number is not checked, so tests can also send one that is
// off the board.
std::string reply(int clearNo, bool allClear) {
    return R"({"error_cd":100000,"RESULT_URL":"/feature/after/mission","STATE1":true,"STATE2":true,"STATE3":true,)"
           R"("CLEAR_NO":)" +
           std::to_string(clearNo) + R"(,"ALL_CLEAR":)" + (allClear ? "true" : "false") + "}";
}

class BeginnerMissionSceneTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        usePackagedAssets({"ccbi/beginnermission/BeginnerMissionLayer.ccbi",
                           "ccbi/beginnermission/BeginnerMissionPanelLayer.ccbi",
                           "ccbi/beginnermission/BeginnerMissionGetItemLayer.ccbi",
                           "ccbi/equiprefine/BeginnerMissionMaskLayer.ccbi", "images/common/empty.png"});
        // Built once and shared by the tests of this class; the names run from
        // BeginnerMissionLayer_001 to BeginnerMissionLayer_019, padded to three digits.
        static const std::vector<std::string> names = [] {
            std::vector<std::string> all;
            for (int n = 1; n <= 19; ++n) {
                char key[40];
                std::snprintf(key, sizeof key, "BeginnerMissionLayer_%03d", n);
                all.push_back(key);
            }
            return all;
        }();
        // Each key is stored with itself as its text, so what the screen shows tells directly
        // which key it looked up. The file has to be written before a test opens the scene.
        engine::RefDict* table = engine::RefDict::create();
        for (const std::string& key : names) table->set(key, engine::StringValue::create(key));
        ASSERT_TRUE(engine::Plist::dictToFile(table, env.assetRoot() + "localize/strings_jp.plist"));
        // Each mission gets its own panel and item file, so a texture path shows which mission it
        // belongs to.
        for (int n = 1; n <= 9; ++n) {
            writePicture("phtml/img/swf/beginnermission/panel" + std::to_string(n) + ".png");
            writePicture("phtml/img/swf/beginnermission/item" + std::to_string(n) + ".png");
        }
        BeginnerMissionScene::registerScenes(SceneManager::sharedManager());
        BeginnerMissionScene::_accessUrl = kPath;
    }

    BeginnerMissionScene* open(const std::string& json) {
        return openFeature<BeginnerMissionScene>(scene_def::BEGINNER_MISSION_SCENE, kPath, json);
    }
    // Looked up anew on each call. The helper navi uses the result unchecked, so a board has to be
    // on show before navi is called.
    static BeginnerMissionLayer* board() { return topContentsLayer<BeginnerMissionLayer>(); }
    static std::string navi() { return board()->getNaviText()->getString(); }
    static void tap() { tapCentre(); }
};

TEST_F(BeginnerMissionSceneTest, TheClearedMissionIsLitOtherClearedOnesHidden) {
    BeginnerMissionScene* scene = open(reply(3, false));
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(scene->getFooterLayer()->getChildrenCount(), 1u);
    EXPECT_TRUE(engine::Journal::shared().find("audio", "playMusic").empty());  // no music of its own
    EXPECT_FALSE(progress);
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(board()->getItemNode(n - 1), nullptr);
        // Missions 1 and 2 count as done and lose their item. Mission 3 keeps its own for now,
        // since its reward has not been handed out yet. Item nodes are counted from 0, panels by
        // mission number.
        EXPECT_EQ(board()->getItemNode(n - 1)->isVisible(), n >= 3);
        ASSERT_NE(board()->panelOfMission(n), nullptr);
        EXPECT_TRUE(endsWith(board()->panelOfMission(n)->getPanelSprite()->getTexture()->path(),
                             "beginnermission/panel" + std::to_string(n) + ".png"));
        // An empty name means that no timeline runs: after opening, the light plays on panel 3 and
        // the other eight stay still.
        EXPECT_EQ(board()->panelOfMission(n)->runningTimelineName(), n == 3 ? "light" : "");
    }
    EXPECT_EQ(board()->getPanelLayerArray()->count(), 9u);
    EXPECT_EQ(navi(), "BeginnerMissionLayer_003");
}

TEST_F(BeginnerMissionSceneTest, ClearRewardThenLeaveWhenNotAllAreCleared) {
    open(reply(3, false));
    // The first tap does not leave. It starts "get" on the panel of the cleared mission, and the
    // pop-up follows when that timeline has ended.
    tap();  // the clear animation
    EXPECT_TRUE(board()->getFirstState());
    EXPECT_EQ(board()->panelOfMission(3)->runningTimelineName(), "get");
    tap();  // during "get": nothing
    play(0.4f);
    BeginnerMissionGetItemLayer* popup = board()->getGetItemlayer();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTag(), BeginnerMissionGetItemLayer::kTag);
    EXPECT_EQ(popup->getParent(), board()->getItemGetNode());
    EXPECT_TRUE(endsWith(popup->getItemSprite()->getTexture()->path(), "beginnermission/item3.png"));
    // The present texts follow the nine clear texts, so mission 3 uses number 9 + 3 = 12.
    EXPECT_EQ(navi(), "BeginnerMissionLayer_012");
    tap();  // the pop-up's "start" still plays
    EXPECT_FALSE(leftForTheHub());
    play(0.4f);
    // Both flags are set once the pop-up's "start" is over; from then on a tap leaves, as not all
    // missions are cleared.
    EXPECT_TRUE(popup->getRunAnimationFinish());
    EXPECT_TRUE(board()->getPresentState());
    tap();
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/feature/after/mission");
}

TEST_F(BeginnerMissionSceneTest, AllClearPlaysTheEndBeforeTheLeavingTap) {
    open(reply(3, true));
    // Same steps as without all clear up to here: one tap for "get", then one wait for it and one
    // for the pop-up's "start".
    tap();
    play(0.4f);
    play(0.4f);
    tap();  // all clear: the board's "end"
    EXPECT_FALSE(leftForTheHub());
    EXPECT_EQ(board()->runningTimelineName(), "end");
    // The tap that starts "end" uses up the present state, and the last state is set only when
    // "end" is over. In between neither flag is set, and a tap has no effect.
    EXPECT_FALSE(board()->getPresentState());
    tap();  // during "end": nothing
    EXPECT_FALSE(leftForTheHub());
    play(0.5f);
    EXPECT_TRUE(board()->getLastState());
    EXPECT_EQ(navi(), "BeginnerMissionLayer_019");
    tap();
    EXPECT_TRUE(leftForTheHub());
}

TEST_F(BeginnerMissionSceneTest, AMissionNumberOutsideTheBoardLightsNothingAndTheFirstTapLeaves) {
    // The values just outside 1 to 9 on both sides, and a negative one.
    for (int clearNo : {0, 10, -1}) {
        SCOPED_TRACE(clearNo);
        // The fixture is taken down and set up by hand so that each number starts on a fresh
        // screen. The framework's own SetUp has run before the loop, and its TearDown closes the
        // last round.
        TearDown();
        SetUp();
        open(reply(clearNo, false));
        ASSERT_NE(board(), nullptr);
        for (int n = 1; n <= 9; ++n) EXPECT_EQ(board()->panelOfMission(n)->runningTimelineName(), "") << n;
        EXPECT_EQ(navi(), "");
        // With no mission lit there is no reward to show, so the screen skips "get" and the pop-up
        // and goes straight to the result address.
        tap();
        EXPECT_TRUE(leftForTheHub());
        EXPECT_EQ(WebScene::_accessUrl, "/feature/after/mission");
    }
}

TEST_F(BeginnerMissionSceneTest, NavigationTextsOnlyForMissionsOneToNine) {
    open(reply(3, false));
    // Clear texts use the mission number itself, present texts the number plus 9, and the all
    // clear text is the one after both, 19. Outside 1 to 9 the answer is an empty string, not a
    // neighbouring text.
    EXPECT_EQ(BeginnerMissionLayer::getNaviClearText(1), "BeginnerMissionLayer_001");
    EXPECT_EQ(BeginnerMissionLayer::getNaviClearText(9), "BeginnerMissionLayer_009");
    EXPECT_EQ(BeginnerMissionLayer::getNaviPresentText(1), "BeginnerMissionLayer_010");
    EXPECT_EQ(BeginnerMissionLayer::getNaviPresentText(9), "BeginnerMissionLayer_018");
    EXPECT_EQ(BeginnerMissionLayer::getNaviAllClearText(), "BeginnerMissionLayer_019");
    for (int n : {0, 10, -5}) {
        EXPECT_EQ(BeginnerMissionLayer::getNaviClearText(n), "") << n;
        EXPECT_EQ(BeginnerMissionLayer::getNaviPresentText(n), "") << n;
    }
}

TEST_F(BeginnerMissionSceneTest, WithoutItsBoardFileTheScreenReturnsAtOnce) {
    // Replaces the board file that SetUp provided, so it has to come after SetUp and before the
    // scene is opened.
    engine::MemorySceneFiles::shared().put("ccbi/beginnermission/BeginnerMissionLayer.ccbi", "not a scene file");
    open(reply(3, false));
    // No tap was sent: the screen leaves by itself and still uses the address from the reply.
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/feature/after/mission");
}

}  // namespace
