#include <gtest/gtest.h>

#include "SceneTracker.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "engine/director/Director.h"
#include "support/EngineTest.h"

namespace {

class SceneTrackerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager* scenes = SceneManager::sharedManager();
        // Both ids build a plain VQScene, so the reported name is the class name and only the id
        // tells them apart.
        scenes->registerScene(scene_def::ATTENTION_SCENE, [] { return VQScene::create(); });
        scenes->registerScene(scene_def::TITLE_SCENE, [] { return VQScene::create(); });
    }
    void step() { engine::Director::shared().step(1.0f / 30); }
};

TEST_F(SceneTrackerTest, ChangesAndSwitchesToUnbuiltScenesAreSeenInOrder) {
    host::SceneTracker tracker;
    tracker.watchUnbuiltScenes();
    SceneManager* scenes = SceneManager::sharedManager();
    scenes->setFirst(scene_def::ATTENTION_SCENE);
    EXPECT_TRUE(tracker.poll().empty());  // pending until the next step
    step();
    std::vector<host::SceneChange> changes = tracker.poll();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].id, 1);
    EXPECT_EQ(changes[0].name, "VQScene");

    // Through a fade: counted from its start, named by the scene it brings in.
    scenes->replace(scene_def::TITLE_SCENE, scene_def::FADE_WHITE, 0.5f);
    tracker.poll();
    step();
    changes = tracker.poll();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].id, 2);
    // Thirty steps of 1/30 s make one second, twice the 0.5 s fade, so the fade's end must not
    // count as a second change.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_TRUE(tracker.poll().empty());

    // An unregistered id changes nothing, but is seen.
    EXPECT_EQ(scenes->replace(scene_def::MAINTENANCE_SCENE), nullptr);
    step();
    changes = tracker.poll();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].id, 5);
    EXPECT_FALSE(changes[0].built);
    // The running id stays at the last scene built, while passed() also keeps the id that was only
    // asked for.
    EXPECT_EQ(tracker.runningId(), 2);
    EXPECT_EQ(tracker.passed(), (std::vector<int>{1, 2, 5}));
}

TEST_F(SceneTrackerTest, StandInsLeaveWithTheTracker) {
    {
        host::SceneTracker tracker;
        tracker.watchUnbuiltScenes();
        EXPECT_TRUE(SceneManager::sharedManager()->isRegistered(scene_def::MAINTENANCE_SCENE));
    }
    EXPECT_FALSE(SceneManager::sharedManager()->isRegistered(scene_def::MAINTENANCE_SCENE));
    EXPECT_TRUE(SceneManager::sharedManager()->isRegistered(scene_def::TITLE_SCENE));
}

}  // namespace
