/*
 * Checks that the real download scene puts the runner on its screen when the character master
 * holds its record, and goes without it otherwise. The fixture installs the subsystems, registers
 * the scenes and leaves a download list that cannot finish; each test then supplies its own
 * character master and starts the scene. Touches go through the dispatcher rather than straight to
 * the runner, so its registration is covered too.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/SceneTestSupport.h"
#include "app/data/VQFileUtils.h"
#include "app/data/VQJSON.h"
#include "app/framework/SceneDef.h"
#include "app/launch/GameScenes.h"
#include "app/screens/DownloadLayer.h"
#include "app/screens/DownloadScene.h"
#include "app/server/Download.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/DownloadCharacterLayer.h"
#include "battle_view/MotionID.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Files.h"
#include "engine/platform/Random48.h"
#include "engine/platform/Threads.h"

namespace {

// Scene 4 as the launch registers it, on the packaged download screen and runner.
class DownloadSceneCharacterTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        usePackagedAssets({"ccbi/download/DownloadLayer.ccbi", "images/download/gauge.png",
                           "images/download/gauge_bg.png", "images/download/hi.png", "images/download/n.png",
                           "images/download/geho.png", "texts/tips.plist", "images/battle_pack.plist",
                           "images/battle_pack.png", "images/character_skin/base/2.png",
                           "images/character_skin/face/2.png", "images/character_skin/effect/effect_1.png",
                           "spine/character/motion/land/sword.json", "spine/character/motion/land/base.json",
                           "spine/character/motion/land/damage.json", "spine/character/motion/land/icon.json",
                           "spine/character/atlas/land/character.atlas"});
        engine::Files::shared().setSearchPaths({VQFileUtils::writablePathForApp()});
        // Timing is shortened before a scene can start a download: the four retry waits add up to
        // only 0.04 seconds, so failing attempts do not hold up the tests.
        Download::Timing fast;
        fast.retryWaits = {0.01, 0.01, 0.01, 0.01};
        fast.lowSpeedSeconds = 1;
        Download::setTiming(fast);
        GameScenes::installSubsystems();
        GameScenes::registerAll();
        // A list with one archive on a host no test reaches: the screen stays up.
        DownloadScene::setDownloadList(VQJSON::createWithJSONString(
            R"({"error_cd":1,"host":"https://cdn.example/","versions":{"01.20.03":["a.zip"]}})"));
    }
    // The director is ended and given one frame to act on it, then the workers get up to 5 seconds
    // to finish. Only after that does the base class tear down what a running download might still
    // use.
    void TearDown() override {
        engine::Director::shared().end();
        frame();
        EXPECT_TRUE(engine::Threads::waitForWorkers(5));
        SceneTest::TearDown();
    }
    // Gives null unless the running scene is the download scene with exactly one layer in its
    // contents stack. The character master must be written before this call.
    DownloadLayer* start() {
        SceneManager::sharedManager()->setFirst(scene_def::DOWNLOAD_SCENE);
        frame(1);
        auto* scene = dynamic_cast<DownloadScene*>(engine::Director::shared().runningScene());
        return scene && scene->getContentsLayerStack()->count() == 1
                   ? scene->getContentsLayerStack()->atAs<DownloadLayer>(0)
                   : nullptr;
    }
    // The result is null both when no child has the tag and when that child is of another type.
    static DownloadCharacterLayer* runnerOf(DownloadLayer* shown) {
        return dynamic_cast<DownloadCharacterLayer*>(shown->getUnitNode()->getChildByTag(DownloadLayer::kCharacterTag));
    }
};

TEST_F(DownloadSceneCharacterTest, ThePackagedRecordRunsAlongTheGaugeAndTapsReachIt) {
    usePackagedAssets({"character_master.plist"});
    DownloadLayer* shown = start();
    ASSERT_NE(shown, nullptr);
    DownloadCharacterLayer* runner = runnerOf(shown);
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->getSkeletonFile(), "base.json");
    ASSERT_NE(runner->getMotion(), nullptr);
    EXPECT_EQ(runner->getMotion()->getID(), MOTION_ID_DASH);
    EXPECT_NE(runner->getMotion()->getSkeletonNode(), nullptr);
    EXPECT_TRUE(engine::TouchDispatcher::shared().isRegistered(runner));

    // One tap anywhere: a new tip on the screen and a counted tap on the runner.
    engine::Random48::shared().script(0);  // the tip
    engine::Random48::shared().script(1);  // the runner: "hi.png"
    // Both values above must be queued before the tap, in the order the listeners draw them: the
    // tip first, then the runner.
    engine::TouchDispatcher::shared().tap(engine::Vec2(10, 10));
    EXPECT_EQ(runner->getTapCount(), 1);
    frame(2);

    // Ending the director releases the scene and its children. The guard keeps the runner alive,
    // so the last check asks about a valid object and not a dangling pointer.
    engine::RetainGuard keep(runner);
    engine::Director::shared().end();
    frame();
    EXPECT_FALSE(engine::TouchDispatcher::shared().isRegistered(runner));
}

TEST_F(DownloadSceneCharacterTest, WithoutTheRecordThereIsNoRunner) {
    // The master is a valid plist with one empty record under another key. The file therefore
    // loads and only the lookup fails, and the screen must still open.
    env.writeAsset(DownloadLayer::kCharacterMasterFile,
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>10001</key><dict/></dict></plist>");
    DownloadLayer* shown = start();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getUnitNode()->getChildByTag(DownloadLayer::kCharacterTag), nullptr);
}

}  // namespace
