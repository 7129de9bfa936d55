/*
 * Runs the scene manager against the shared director and checks which notifications the scenes
 * receive. A request creates and initialises its scene at once, but the running scene changes only
 * at a later director step, so most tests request, step and then compare. The recording scenes
 * append to one shared event list, which must be cleared before the part under test. An id with no
 * creator, a failed init or an unknown transition type leaves the running scene where it is. The
 * remaining tests cover the transition table, the flag set before a web scene is created, and the
 * ids that accept a creator.
 */
#include <gtest/gtest.h>

#include "app/RecordingScene.h"
#include "app/data/DebugSwitches.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/node/Scene.h"
#include "support/EngineTest.h"

using namespace engine;
using Events = std::vector<std::string>;

namespace {

// Four ids get a creator here. GACHA_SCENE and MAINTENANCE_SCENE stay without one unless a test
// adds it, and the unknown-id test relies on that for GACHA_SCENE.
class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The event list is shared by all tests, so leftovers from an earlier one would break the
        // exact comparisons below.
        sceneEvents().clear();
        manager()->registerScene(scene_def::ATTENTION_SCENE, RecordingScene::creator("attention"));
        manager()->registerScene(scene_def::TITLE_SCENE, RecordingScene::creator("title"));
        manager()->registerScene(scene_def::WEB_SCENE, RecordingScene::creator("web"));
        // Both web ids record under the same name, so the event list alone cannot tell which of
        // them was created.
        manager()->registerScene(scene_def::WEB_TAKING_OVER_SCENE, RecordingScene::creator("web"));
    }
    void TearDown() override {
        sceneEvents().clear();
        EngineTest::TearDown();
    }

    static SceneManager* manager() { return SceneManager::sharedManager(); }
    static Director& director() { return Director::shared(); }
    // Starts with the attention scene running and forgets what it was told so far.
    void startWithAttention() {
        manager()->setFirst(scene_def::ATTENTION_SCENE);
        // The step makes the scene the running one. Its init, enter and enterDone are then wiped,
        // so a test sees only what its own requests cause.
        director().step();
        sceneEvents().clear();
    }
    static std::string runningName() {
        // The cast gives null when nothing runs and also while a Transition is the running scene,
        // so both cases yield an empty name.
        auto* scene = dynamic_cast<RecordingScene*>(director().runningScene());
        return scene ? scene->name() : "";
    }
    // When an object dies is the engine's business; the notifications are the contract.
    static Events notifications() {
        Events out;
        for (const auto& e : sceneEvents())
            if (e.find(" destroyed") == std::string::npos) out.push_back(e);
        return out;
    }
    static void stepFor(float seconds) {
        // The extra 0.05 s makes sure a transition has ended despite rounding. For 0.5 the loop
        // runs while t is below 0.55, which is 17 steps of 1/30 s, or about 0.57 s in all.
        for (float t = 0; t < seconds + 0.05f; t += 1.0f / 30) director().step(1.0f / 30);
    }
};

TEST_F(SceneManagerTest, FirstSceneRunsAtTheNextStep) {
    VQScene* scene = manager()->setFirst(scene_def::ATTENTION_SCENE);
    ASSERT_NE(scene, nullptr);
    // The scene is already initialised when setFirst returns, while the director has no running
    // scene before its first step.
    EXPECT_EQ(sceneEvents(), (Events{"attention init"}));
    EXPECT_EQ(director().runningScene(), nullptr);

    director().step();
    EXPECT_EQ(director().runningScene(), scene);
    EXPECT_EQ(sceneEvents(), (Events{"attention init", "attention enter", "attention enterDone"}));
}

TEST_F(SceneManagerTest, ReplaceSwitchesAtTheNextStepAndCleansTheOldSceneUp) {
    startWithAttention();
    VQScene* title = manager()->replace(scene_def::TITLE_SCENE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(runningName(), "attention");

    director().step();
    EXPECT_EQ(director().runningScene(), title);
    // Without a transition the old scene is completely finished, cleanup included, before the new
    // one enters. Only the init comes earlier, because replace creates the scene immediately.
    EXPECT_EQ(notifications(), (Events{"title init", "attention exitStart", "attention exit", "attention cleanup",
                                       "title enter", "title enterDone"}));
    EXPECT_EQ(director().stackDepth(), 1u);
}

TEST_F(SceneManagerTest, ReplaceThroughATransitionFinishesAfterItsDuration) {
    startWithAttention();
    VQScene* title = manager()->replace(scene_def::TITLE_SCENE, scene_def::FADE_WHITE, 0.5f);
    ASSERT_NE(title, nullptr);
    director().step(1.0f / 30);

    // While the effect plays, the transition itself is the director's running scene and holds the
    // new scene as its incoming one.
    auto* transition = dynamic_cast<Transition*>(director().runningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->incoming(), title);
    EXPECT_EQ(transition->kind(), TransitionKind::Fade);
    EXPECT_EQ(transition->color(), colors::white);
    EXPECT_FLOAT_EQ(transition->duration(), 0.5f);
    // Halfway through, the two scenes overlap: the new one has entered without its enterDone, and
    // the old one has begun to leave without its exit. Those are held back until the duration is
    // over.
    EXPECT_EQ(sceneEvents(), (Events{"title init", "attention exitStart", "title enter"}));

    sceneEvents().clear();
    stepFor(0.5f);
    EXPECT_EQ(director().runningScene(), title);
    EXPECT_EQ(notifications(), (Events{"attention exit", "attention cleanup", "title enterDone"}));
}

TEST_F(SceneManagerTest, PushKeepsTheSceneBelowUntilPopped) {
    startWithAttention();
    // The scene stays on the stack under the pushed one, so this pointer can be compared again
    // after the pop.
    VQScene* attention = dynamic_cast<VQScene*>(director().runningScene());
    manager()->push(scene_def::TITLE_SCENE, scene_def::FLIP_RIGHT_OVER, 0.5f);
    stepFor(0.5f);
    EXPECT_EQ(runningName(), "title");
    EXPECT_EQ(director().stackDepth(), 2u);
    // There is no "attention cleanup" here, unlike after a replace, because a pushed-over scene is
    // kept for its return.
    EXPECT_EQ(sceneEvents(),
              (Events{"title init", "attention exitStart", "title enter", "attention exit", "title enterDone"}));

    sceneEvents().clear();
    manager()->pop();
    director().step();
    EXPECT_EQ(director().runningScene(), attention);
    // The popped scene is cleaned up, while the one below enters again without a second init.
    EXPECT_EQ(notifications(),
              (Events{"title exitStart", "title exit", "title cleanup", "attention enter", "attention enterDone"}));
}

TEST_F(SceneManagerTest, PopToStackLevelBelowOneDoesNothing) {
    startWithAttention();
    // Two pushes before a single step both count, which gives a depth of 3 with the first scene at
    // level 1.
    manager()->push(scene_def::TITLE_SCENE);
    manager()->push(scene_def::WEB_SCENE);
    director().step();
    ASSERT_EQ(director().stackDepth(), 3u);

    // Levels 0 and -1 would leave no scene to run. They are ignored, so the director neither ends
    // nor loses a scene.
    manager()->popToStackLevel(0);
    manager()->popToStackLevel(-1);
    director().step();
    EXPECT_FALSE(director().ended());
    EXPECT_EQ(director().stackDepth(), 3u);

    // The level is the depth that remains: 1 drops both pushed scenes and leaves the first.
    manager()->popToStackLevel(1);
    director().step();
    EXPECT_EQ(director().stackDepth(), 1u);
    EXPECT_EQ(runningName(), "attention");

    manager()->push(scene_def::TITLE_SCENE);
    director().step();
    manager()->popToRoot();
    director().step();
    EXPECT_EQ(runningName(), "attention");
}

TEST_F(SceneManagerTest, UnknownOrUnregisteredIdLeavesTheRunningSceneButIsRemembered) {
    startWithAttention();
    // The first four ids are not scene ids that can be created; GACHA_SCENE is a known id that
    // simply has no creator in this fixture.
    for (int id : {43, 0, -1, 1000, int(scene_def::GACHA_SCENE)}) {
        EXPECT_EQ(manager()->replace(id), nullptr) << id;
        EXPECT_EQ(manager()->replace(id, scene_def::FADE_BLACK, 0.5f), nullptr) << id;
        EXPECT_EQ(manager()->push(id), nullptr) << id;
        // The id is stored even though nothing was created. VQAlertLayer's tutorial rule depends
        // on this value, so a failed request can change how an alert behaves.
        EXPECT_EQ(manager()->lastRequestedSceneId(), id);
    }
    director().step();
    EXPECT_EQ(runningName(), "attention");
    EXPECT_EQ(director().stackDepth(), 1u);
    EXPECT_TRUE(sceneEvents().empty());
}

TEST_F(SceneManagerTest, SceneWhoseInitFailsIsTreatedAsUnknown) {
    // The id does have a creator this time, so the null result below comes from the failing init
    // and not from a missing registration.
    manager()->registerScene(scene_def::MAINTENANCE_SCENE, RecordingScene::creator("maintenance", false));
    startWithAttention();
    EXPECT_EQ(manager()->replace(scene_def::MAINTENANCE_SCENE), nullptr);
    director().step();
    EXPECT_EQ(runningName(), "attention");
    EXPECT_EQ(manager()->lastRequestedSceneId(), scene_def::MAINTENANCE_SCENE);
}

TEST_F(SceneManagerTest, UnknownTransitionTypeDropsTheCreatedScene) {
    startWithAttention();
    VQScene* title = manager()->replace(scene_def::TITLE_SCENE, scene_def::TRANSITION_TYPE_COUNT, 0.5f);
    // The result only says that the scene was created, not that it will be shown. The pointer must
    // not be used after the next step, which destroys the scene.
    EXPECT_NE(title, nullptr);
    director().step();
    EXPECT_EQ(runningName(), "attention");
    // Made and initialised, then let go at the end of the frame without ever entering.
    EXPECT_EQ(sceneEvents(), (Events{"title init", "title destroyed"}));
}

struct TransitionCase {
    int type;
    TransitionKind kind;
    Rgb8 color;
};
// There is one row for each usable type, eleven in all. The two fades share a kind and differ only
// in colour, which is why the colour is checked as well.
const TransitionCase kTransitions[] = {
    {scene_def::SLIDE_IN_TOP, TransitionKind::SlideInFromTop, colors::black},
    {scene_def::SLIDE_IN_BOTTOM, TransitionKind::SlideInFromBottom, colors::black},
    {scene_def::SLIDE_IN_LEFT, TransitionKind::SlideInFromLeft, colors::black},
    {scene_def::SLIDE_IN_RIGHT, TransitionKind::SlideInFromRight, colors::black},
    {scene_def::FADE_BLACK, TransitionKind::Fade, colors::black},
    {scene_def::FADE_WHITE, TransitionKind::Fade, colors::white},
    {scene_def::FLIP_UP_OVER, TransitionKind::FlipUpOver, colors::black},
    {scene_def::FLIP_DOWN_OVER, TransitionKind::FlipDownOver, colors::black},
    {scene_def::FLIP_LEFT_OVER, TransitionKind::FlipLeftOver, colors::black},
    {scene_def::FLIP_RIGHT_OVER, TransitionKind::FlipRightOver, colors::black},
    {scene_def::TURN_OFF_TILES, TransitionKind::TurnOffTiles, colors::black},
};

TEST_F(SceneManagerTest, EveryTransitionTypeMakesItsEngineTransition) {
    // No director step runs in this test, so the scene is not let go at the end of a frame and can
    // serve every transition in turn.
    VQScene* scene = manager()->create(scene_def::TITLE_SCENE);
    for (const auto& c : kTransitions) {
        Transition* t = manager()->createTransition(scene, c.type, 0.4f);
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_EQ(t->kind(), c.kind) << c.type;
        EXPECT_EQ(t->color(), c.color) << c.type;
        EXPECT_FLOAT_EQ(t->duration(), 0.4f) << c.type;
        EXPECT_EQ(t->incoming(), scene) << c.type;
    }
    // 0 and 12 lie just outside the usable types 1 to 11, and match the first and last entries of
    // the name list.
    for (int type : {0, 12, -1, 99}) EXPECT_EQ(manager()->createTransition(scene, type, 0.5f), nullptr) << type;
    // A valid type is not enough: without a scene to bring in, no transition is made.
    EXPECT_EQ(manager()->createTransition(nullptr, scene_def::FADE_BLACK, 0.5f), nullptr);
}

TEST_F(SceneManagerTest, TransitionNamesListThirteenEntries) {
    const RefArray* names = SceneManager::sceneTransitionTypeNames();
    ASSERT_EQ(names->count(), 13u);
    // The index into the list is the transition type itself, so the entries must stay in the order
    // of the type numbers.
    auto name = [names](size_t i) { return names->atAs<StringValue>(i)->value(); };
    EXPECT_EQ(name(0), "Invalid type");
    EXPECT_EQ(name(1), "Slide In Top");
    EXPECT_EQ(name(5), "Fade Black");
    EXPECT_EQ(name(6), "Fade White");
    EXPECT_EQ(name(10), "Flip Right Over");
    EXPECT_EQ(name(11), "Turn Off Tiles");
    EXPECT_EQ(name(12), "Enum Count");
}

TEST_F(SceneManagerTest, OnlyIdSixCreatesTheWebHubInHandOverMode) {
    bool flag = true;
    std::vector<bool> seenByCreator;
    manager()->setWebTakingOverFlagSetter([&flag](bool on) { flag = on; });
    // The creator notes the flag at the moment it is called, which proves that the manager sets
    // the flag before creating the scene and not afterwards.
    auto web = [&flag, &seenByCreator]() -> VQScene* {
        seenByCreator.push_back(flag);
        return RecordingScene::create("web");
    };
    // Registering an id again replaces the creator that SetUp gave it.
    manager()->registerScene(scene_def::WEB_SCENE, web);
    manager()->registerScene(scene_def::WEB_TAKING_OVER_SCENE, web);

    manager()->replace(scene_def::WEB_TAKING_OVER_SCENE);
    EXPECT_TRUE(flag);
    manager()->replace(scene_def::WEB_SCENE);
    EXPECT_FALSE(flag);
    manager()->replace(scene_def::WEB_TAKING_OVER_SCENE);
    manager()->replace(43);
    // The unknown id 43 creates nothing but still resets the flag, so the flag goes true, false,
    // true, false while the creator is called only three times.
    EXPECT_FALSE(flag);
    EXPECT_EQ(seenByCreator, (std::vector<bool>{true, false, true}));
}

TEST_F(SceneManagerTest, SuspendAndOpenedUrlReachOnlyARunningSceneOfTheGame) {
    manager()->suspend();  // nothing running yet
    startWithAttention();
    manager()->suspend();
    manager()->handleOpenURL("native://x?redirect=%2Fhome");
    // The URL arrives exactly as it was passed in, with %2F still escaped.
    EXPECT_EQ(sceneEvents(), (Events{"attention suspend", "attention url native://x?redirect=%2Fhome"}));

    sceneEvents().clear();
    manager()->replace(scene_def::TITLE_SCENE, scene_def::FADE_BLACK, 0.5f);
    director().step(1.0f / 30);
    ASSERT_TRUE(director().isInTransition());
    sceneEvents().clear();
    // The running scene is now the transition, so neither the outgoing nor the incoming scene is
    // told.
    manager()->suspend();
    manager()->handleOpenURL("native://y");
    EXPECT_TRUE(sceneEvents().empty());

    // A plain engine Scene is not a VQScene, so there is nobody to notify even though a scene is
    // running.
    director().replaceScene(Scene::create());
    director().step();
    sceneEvents().clear();
    manager()->suspend();
    EXPECT_TRUE(sceneEvents().empty());
}

TEST_F(SceneManagerTest, RegistrationIsRefusedOutsideTheKnownIds) {
    EXPECT_FALSE(manager()->registerScene(0, RecordingScene::creator("zero")));
    EXPECT_FALSE(manager()->registerScene(43, RecordingScene::creator("beyond")));
    // The id is acceptable here, as the later registration shows; it is the empty creator that is
    // refused.
    EXPECT_FALSE(manager()->registerScene(scene_def::GACHA_SCENE, nullptr));
    EXPECT_FALSE(manager()->isRegistered(0));
    EXPECT_TRUE(manager()->registerScene(scene_def::GACHA_SCENE, RecordingScene::creator("gacha")));
    manager()->unregisterScene(scene_def::GACHA_SCENE);
    EXPECT_EQ(manager()->create(scene_def::GACHA_SCENE), nullptr);
}

TEST_F(SceneManagerTest, ReleaseBuildMakesNoDeveloperScene) {
    DebugSwitches::simulateReleaseBuildForTests(false);
    // Whether developer scenes are allowed depends on how the tests were built, so the next two
    // checks compare with this value and hold in either build.
    const bool devBuild = DebugSwitches::honoured();
    EXPECT_EQ(manager()->registerScene(scene_def::DEBUG_SCENE, RecordingScene::creator("debug")), devBuild);
    EXPECT_EQ(manager()->create(scene_def::DEBUG_SCENE) != nullptr, devBuild);

    DebugSwitches::simulateReleaseBuildForTests(true);
    // Creation is refused as well as registration, so a creator registered before the switch to
    // release behaviour is of no use either.
    EXPECT_EQ(manager()->create(scene_def::DEBUG_SCENE), nullptr);
    EXPECT_FALSE(manager()->registerScene(scene_def::DEBUG_DL_SCENE, RecordingScene::creator("dl")));
    EXPECT_TRUE(manager()->registerScene(scene_def::EVENT_SUMMARY_SCENE, RecordingScene::creator("event")));
}

}  // namespace
