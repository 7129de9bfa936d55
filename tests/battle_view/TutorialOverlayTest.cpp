/*
 * Drives the tutorial overlay through its script and checks what each step does to the battle, the
 * blocking buttons, the sounds and the way back to the hub. A step plays an intro, then a
 * repeating loop, then an end; completing the end raises the shared static step and enters the
 * next one. The tests therefore set the step to one below the target, call playAnimationEnd and
 * complete the timeline, so that the overlay's own entry code runs. However the tutorial finishes,
 * it has to store one result and open the hub once.
 */
#include <gtest/gtest.h>

#include <string>

#include "TutorialTestSupport.h"
#include "app/data/DebugSwitches.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "app/server/PostData.h"
#include "app/sound/AudioManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageData.h"
#include "battle_view/BattleTutoInfoLayer.h"
#include "battle_view/BattleTutoScene.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/testing/Fixtures.h"
#include "engine/text/TextLabel.h"
#include "engine/core/Values.h"
#include "engine/ui/Control.h"

namespace {

// The packaged overlay on a running scene over a small tutorial battle with the key "bk-1";
// the web hub's creator counts how often it is asked for.
class TutorialOverlay : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        usePackagedAssets({BattleTutoInfoLayer::kFile, "ccbi/effects/boss/210015_0.ccbi"});
        build({record(), record(), record(), record()}, {record()});
        data()->getStageData()->setupWithData(dict({{"key", S("bk-1")}, {"battle_count", I(1)}}));
        // The hub is replaced by an empty scene whose creator raises hubScenes, so a return to it
        // can be counted without the real one.
        SceneManager::sharedManager()->registerScene(scene_def::WEB_SCENE, [this] {
            ++hubScenes;
            return VQScene::create();
        });
        // The step is static and survives from test to test. It is zeroed before the overlay is
        // created because the overlay starts from it, as the label's "0" shows.
        BattleTutoScene::_step = 0;
        scene = runScene();
        overlay = BattleTutoInfoLayer::createFromCcbi();
        ASSERT_NE(overlay, nullptr);
        scene->addChild(overlay);
    }
    void TearDown() override {
        // Done here so that a test that stops early while posing as a release build does not leave
        // that setting to the next one.
        DebugSwitches::simulateReleaseBuildForTests(false);
        TutorialTest::TearDown();
    }
    engine::TimelinePlayer* player() const { return engine::TimelinePlayer::of(overlay); }
    std::string running() const { return player()->runningTimelineName(); }
    // Completes the running timeline as its end would.
    void complete() { player()->completeNow(running()); }
    static std::string text(engine::RefDict* d, const char* key) {
        auto* v = d ? d->getAs<engine::StringValue>(key) : nullptr;
        return v ? v->value() : std::string("<none>");
    }
    static engine::RefDict* storedPost() {
        // The last PostData stays alive between calls because the caller reads a dictionary
        // obtained from it. The next call deletes it, so a returned pointer must not be used after
        // that. Loading a new object each time shows what was stored, not what some other object
        // holds in memory.
        static PostData* post = nullptr;
        delete post;
        post = PostData::createWithLoadData();
        return post->getPostDatas();
    }

    engine::Scene* scene = nullptr;
    BattleTutoInfoLayer* overlay = nullptr;
    int hubScenes = 0;
};

TEST_F(TutorialOverlay, ReadsTheFiveButtonsAboveTheBattleAndAHiddenStepLabel) {
    struct Bound {
        engine::Control* button;
        int priority;
    };
    // The two skip buttons have priorities of their own, -229 and -228, while the three blocking
    // buttons share -227.
    const Bound bound[] = {{overlay->getCcbAllSkipButton(), -229},
                           {overlay->getCcbTotuSkipButton(), -228},
                           {overlay->getCcbEmptyButtonStage(), -227},
                           {overlay->getCcbEmptyButtonIcon(), -227},
                           {overlay->getCcbEmptyButtonCommand(), -227}};
    for (const Bound& b : bound) {
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(b.button->getTouchPriority(), b.priority);
    }
    engine::TextLabel* label = overlay->getDebugStepLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getString(), "0");
    EXPECT_EQ(label->getParent(), overlay);
    EXPECT_EQ(running(), "step_0_intro");  // the file starts it by itself
    // Completed timelines are reported to the delegate, and that is what moves the script from
    // intro to loop and from end to the next step.
    EXPECT_EQ(player()->delegate(), overlay);
}

TEST_F(TutorialOverlay, AStepWithoutTimelinesPlaysStepZerosPart) {
    complete();  // intro -> loop
    EXPECT_EQ(running(), "step_0_loop");
    complete();  // the loop repeats
    EXPECT_EQ(running(), "step_0_loop");
    overlay->playAnimationEnd();
    EXPECT_EQ(running(), "step_0_end");
    complete();
    EXPECT_EQ(BattleTutoScene::_step, 1);
    EXPECT_EQ(running(), "step_1_intro");  // the file has step 1
    EXPECT_EQ(overlay->getDebugStepLabel()->getString(), "[d]step : 1");
    overlay->playAnimationEnd();
    complete();
    EXPECT_EQ(BattleTutoScene::_step, 2);
    EXPECT_EQ(running(), "step_0_intro");  // step 2 falls back
}

TEST_F(TutorialOverlay, AnEndRunningIsNotRestartedOrInterrupted) {
    overlay->playAnimationEnd();
    overlay->playAnimationEnd();
    // Asking for the loop during an end must be ignored as well, or the end would never complete
    // and the step would never advance.
    overlay->playAnimationLoop();
    EXPECT_EQ(running(), "step_0_end");
    EXPECT_EQ(BattleTutoScene::_step, 0);
}

TEST_F(TutorialOverlay, CommandStepsLiftTheCommandBlockerOnlyDuringTheirLoop) {
    engine::Control* blocker = overlay->getCcbEmptyButtonCommand();
    // Starting from 11 lets the overlay enter step 12 by itself; setting 12 directly would skip
    // the code that runs on entry.
    BattleTutoScene::_step = 11;
    overlay->playAnimationEnd();
    complete();  // now step 12
    EXPECT_TRUE(blocker->isEnabled());
    complete();  // intro done: its loop
    EXPECT_FALSE(blocker->isEnabled());
    overlay->playAnimationEnd();
    // The blocker is back as soon as the end starts, without waiting for it to complete, so no
    // further command can be chosen meanwhile.
    EXPECT_TRUE(blocker->isEnabled());
}

struct StepAction {
    int newStep;
    int requestedPhase;
};

TEST_F(TutorialOverlay, EndsOfStepsResumeTheBattleAndTwoMoveToTheNextWave) {
    // PHASE_INVALID marks a step that asks for nothing. Step 10 is such a row, so the battle has
    // to stay in its paused run phase.
    const StepAction cases[] = {
        {9, BattleSystem::PHASE_BATTLE_PAUSE_CANCEL},  {13, BattleSystem::PHASE_BATTLE_PAUSE_CANCEL},
        {52, BattleSystem::PHASE_BATTLE_PAUSE_CANCEL}, {31, BattleSystem::PHASE_SETUP_STAGE},
        {42, BattleSystem::PHASE_SETUP_STAGE},         {10, BattleSystem::PHASE_INVALID},
    };
    for (const StepAction& c : cases) {
        BattleSystem* system = BattleSystem::sharedSystem();
        system->tutoPause();
        // The first update enters the pause's init phase and the second its run phase, where a
        // real step would be waiting. Without both, the assertion below stops the test.
        system->updateSystem(0.04f);
        system->updateSystem(0.04f);
        ASSERT_EQ(system->getPhase(), BattleSystem::PHASE_TUTO_BATTLE_PAUSE_RUN);
        // For the row of step 9 the script starts at 8, and completing that end enters 9.
        BattleTutoScene::_step = c.newStep - 1;
        overlay->playAnimationEnd();
        complete();
        EXPECT_EQ(BattleTutoScene::_step, c.newStep);
        int expected = c.requestedPhase == BattleSystem::PHASE_INVALID ? BattleSystem::PHASE_TUTO_BATTLE_PAUSE_RUN
                                                                       : c.requestedPhase;
        EXPECT_EQ(system->getRequestedPhase(), expected) << c.newStep;
    }
}

TEST_F(TutorialOverlay, StepFiftyFiveGivesUnitOneTheLastAttackAndResumes) {
    BattleSystem* system = BattleSystem::sharedSystem();
    system->tutoPause();
    system->updateSystem(0.04f);
    system->updateSystem(0.04f);
    ASSERT_EQ(system->getPhase(), BattleSystem::PHASE_TUTO_BATTLE_PAUSE_RUN);
    // Unit 3 is down and has a wait of its own, so a change that wrongly touched fallen units
    // would show as 200 instead of 50.
    setHP(3, 0);
    unit(3)->setWait(50.0f);
    BattleTutoScene::_step = 54;
    overlay->playAnimationEnd();
    complete();
    ASSERT_EQ(BattleTutoScene::_step, 55);
    EXPECT_EQ(system->getRequestedPhase(), BattleSystem::PHASE_BATTLE_PAUSE_CANCEL);
    // With a wait of 0 unit 1 comes next, while the living units and enemy 7 are all set to 200.
    EXPECT_FLOAT_EQ(unit(1)->getWait(), 0.0f);
    EXPECT_FLOAT_EQ(unit(1)->getMP(), unit(1)->getMPMAX());
    for (unsigned n : {2u, 4u, 7u}) EXPECT_FLOAT_EQ(data()->getCharacterByNumber(n)->getWait(), 200.0f) << n;
    EXPECT_FLOAT_EQ(unit(3)->getWait(), 50.0f);  // a fallen unit keeps its wait
}

// Step 52 lets the player act from its intro on (the finishing blow); its end blocks again.
TEST_F(TutorialOverlay, StepFiftyTwoLiftsTheCommandBlockerFromItsIntro) {
    engine::Control* blocker = overlay->getCcbEmptyButtonCommand();
    BattleTutoScene::_step = 51;
    overlay->playAnimationEnd();
    // This is still the end of step 51, which keeps the blocker up; entering step 52 is what lifts
    // it.
    EXPECT_TRUE(blocker->isEnabled());
    complete();  // now step 52
    EXPECT_FALSE(blocker->isEnabled());
    complete();  // its loop keeps it lifted
    EXPECT_FALSE(blocker->isEnabled());
    overlay->playAnimationEnd();
    EXPECT_TRUE(blocker->isEnabled());
}

TEST_F(TutorialOverlay, TheEndPostsTheResultOnceAndReturnsToTheHubOnce) {
    BattleTutoScene::_step = 61;
    overlay->playAnimationEnd();
    complete();  // step 62 ends the tutorial
    EXPECT_TRUE(overlay->isEnded());
    EXPECT_TRUE(data()->getStageData()->isBattleEnded());
    engine::RefDict* post = storedPost();
    // The exact count catches extra fields as well as missing ones. The three zeros follow from a
    // battle in which nobody attacked.
    ASSERT_EQ(post->count(), 5u);
    const std::pair<const char*, const char*> expected[] = {
        {"key", "bk-1"}, {"result", "1"}, {"comb", "0"}, {"damage", "0"}, {"damage_comb", "0"}};
    for (const auto& e : expected) EXPECT_EQ(text(post, e.first), e.second) << e.first;

    // With the stored post cleared, a second one from any of the three calls below would show up
    // as a count above 0.
    PostData::flushData();
    overlay->onPressToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    overlay->tutorialBattleEnd();
    overlay->nextStep();
    EXPECT_EQ(storedPost()->count(), 0u);  // no second post
    EXPECT_EQ(BattleTutoScene::_step, 62);
    // The overlay has let go of the player, so a timeline that completes later can no longer move
    // the script.
    EXPECT_EQ(player()->delegate(), nullptr);
    // One director step is run before counting, so that a requested scene change can take place.
    engine::Director::shared().step(0.04f);
    EXPECT_EQ(hubScenes, 1);
}

TEST_F(TutorialOverlay, SkipEndsFromAnyStepOnce) {
    BattleTutoScene::_step = 20;
    overlay->onPressToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    // The second press has to do nothing, otherwise the hub count below would not stay at 1.
    overlay->onPressToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(text(storedPost(), "result"), "1");
    EXPECT_EQ(overlay->runningTimelineName(), "");
    engine::Director::shared().step(0.04f);
    EXPECT_EQ(hubScenes, 1);
}

TEST_F(TutorialOverlay, DebugSkipEndsAtTheFirstCompletedTimelineOnlyInADevelopmentBuild) {
    if (!DebugSwitches::honoured()) GTEST_SKIP() << "a build without developer switches";
    DebugSwitches::setOn(DebugSwitches::TUTORIAL_SKIP, true);
    // The switch stays on, but a release build must ignore it, so the first completion only moves
    // on to the loop. Back in a development build, the next completion ends the tutorial.
    DebugSwitches::simulateReleaseBuildForTests(true);
    complete();
    EXPECT_FALSE(overlay->isEnded());
    DebugSwitches::simulateReleaseBuildForTests(false);
    complete();
    EXPECT_TRUE(overlay->isEnded());
    engine::Director::shared().step(0.04f);
    EXPECT_EQ(hubScenes, 1);
}

TEST_F(TutorialOverlay, DebugSkipAfterTheLastStepStillEndsOnce) {
    if (!DebugSwitches::honoured()) GTEST_SKIP() << "a build without developer switches";
    DebugSwitches::setOn(DebugSwitches::TUTORIAL_SKIP, true);
    // Completing step 61 gives two reasons to end at once, the last step and the debug switch, and
    // the hub must still open only once.
    BattleTutoScene::_step = 61;
    overlay->playAnimationEnd();
    complete();
    engine::Director::shared().step(0.04f);
    EXPECT_EQ(hubScenes, 1);
}

TEST_F(TutorialOverlay, BossAttackWaitsForItsEffectAndQueuesItsSounds) {
    // The sound numbers are resolved to files through this mapping, so it is written before the
    // audio manager is initialised.
    env.writeWritable("AppData/sounds/mapping.plist",
                      engine::Fixtures::plistDict({{"529", "sounds/b/529.mp3"}, {"533", "sounds/b/533.mp3"},
                                                   {"554", "sounds/b/554.mp3"}}));
    AudioManager::sharedManager()->init();
    BattleLayerManager* layers = BattleSystem::sharedSystem()->getLayerManager();
    // A key from an earlier direction must be dropped by the attack, or the battle would wait for
    // something that no longer plays.
    layers->addPlayingDirectionKey("left over");
    overlay->playLastBossAttack();
    // No stage to play on: nothing is waited for, the sounds still go.
    EXPECT_FALSE(layers->isPlayingDirections());
    const auto& queue = AudioManager::sharedManager()->queue();
    // The size is asserted first because the loop below indexes the queue. Sound 529 is queued
    // twice, at 0 and at 1.6.
    ASSERT_EQ(queue.size(), 4u);
    const std::pair<float, const char*> sounds[] = {
        {0.0f, "sounds/b/529.mp3"}, {1.6f, "sounds/b/529.mp3"}, {4.1f, "sounds/b/533.mp3"}, {5.3f, "sounds/b/554.mp3"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(queue[i].delay, sounds[i].first);
        EXPECT_EQ(queue[i].file, sounds[i].second);
    }
}

}  // namespace
