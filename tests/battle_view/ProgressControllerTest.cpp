/*
 * Taps the two buttons of a BattleProgressController and checks the outcome in the shared
 * BattleSystem, the scheduler's time scale, the queued sounds and the buttons' own look. The
 * fixture starts a battle with one record on each side; a test then makes a controller, brings the
 * model to a phase and taps. That order matters, because a tap is judged by the phase and the
 * pending request it finds in the shared system. Two tables near the end cover the play speeds and
 * the phases in which stop works.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudTest.h"
#include "PresentationAssets.h"
#include "app/data/DebugSwitches.h"
#include "app/data/VQFileUtils.h"
#include "app/sound/AudioManager.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle_view/BattleProgressController.h"
#include "engine/action/Action.h"
#include "engine/director/Director.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/node/Scene.h"
#include "engine/sched/Scheduler.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Fixtures.h"
#include "engine/ui/Button.h"

namespace {

using S = BattleSystem;

class ProgressControllerTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        build({record()}, {record()});
    }
    BattleProgressController* makeController() {
        BattleProgressController* c = BattleProgressController::create();
        // Null comes back when the pictures are not there; it is passed on so that the test's own
        // ASSERT reports it.
        if (!c) return nullptr;
        c->setupWithRect(engine::Rect(410, 52, 200, 90));
        scene->addChild(c);
        return c;
    }
    // The model in a phase with nothing pending.
    void enterPhase(int phase) {
        // changePhase only files a request; the update of zero length makes it the current phase
        // without letting time pass.
        system()->changePhase(phase);
        system()->updateSystem(0.0f);
        // A fatal failure in a helper leaves the helper only, so the calling test still runs on.
        ASSERT_EQ(system()->getPhase(), phase);
    }
    static S* system() { return S::sharedSystem(); }
    static void tap(BattleProgressController* c, engine::Button* b) {
        (void)c;
        // The event goes straight to the button, so no touch position is involved and the place of
        // the button does not matter.
        b->sendActionsForControlEvents(engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    }

};

}  // namespace

TEST_F(ProgressControllerTest, BuildsBothButtonsWithTheirCaptionsAtTheirPlaces) {
    BattleProgressController* c = makeController();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getPosition(), engine::Vec2(410, 52));
    EXPECT_EQ(c->getContentSize(), engine::Size(200, 90));
    ASSERT_NE(c->getFastButton(), nullptr);
    ASSERT_NE(c->getStopButton(), nullptr);
    EXPECT_EQ(c->getFastButton()->getTag(), 31);
    EXPECT_EQ(c->getStopButton()->getTag(), 30);
    EXPECT_EQ(c->getFastButton()->getPosition(), engine::Vec2(60, 0));
    EXPECT_EQ(c->getStopButton()->getPosition(), engine::Vec2(162, 0));
    ASSERT_NE(c->getFastCaption(), nullptr);
    EXPECT_EQ(c->getFastCaption()->getString(), "Normal");
    // Half the button's own width, without the button's x of 60.
    EXPECT_EQ(c->getFastCaption()->getPosition(), engine::Vec2(c->getFastButton()->getPreferredSize().width / 2, 13));
    engine::NineSliceSprite* off =
        c->getStopButton()->getBackgroundSpriteForState(engine::Control::State::DISABLED);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->getColor(), (engine::Rgb8{200, 200, 200}));
}

TEST_F(ProgressControllerTest, WithoutPicturesThereIsNoController) {
    // A fresh environment no longer holds the pictures that the fixture's set-up wrote.
    env.tearDown();
    env.setUp();
    EXPECT_EQ(BattleProgressController::create(), nullptr);
}

TEST_F(ProgressControllerTest, StopDuringAnActionPausesAtNormalSpeedAndTurnsFastOff) {
    BattleProgressController* c = makeController();
    ASSERT_NE(c, nullptr);
    enterPhase(S::PHASE_BATTLE_IN_ACTION_RUN);
    tap(c, c->getFastButton());
    system()->updateSystem(0.0f);  // the fast mode takes effect
    ASSERT_EQ(system()->getPlayMode(), S::PLAY_MODE_FAST);
    ASSERT_EQ(system()->getPhase(), S::PHASE_BATTLE_IN_ACTION_RUN);
    // Counted after the fast tap, which queues a sound of its own, so that the stop tap alone
    // accounts for the one added below.
    const size_t before = sounds();

    tap(c, c->getStopButton());
    // No update runs between the tap and these checks: the pause and the normal mode are still
    // requests, while the time scale and the caption have already changed.
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_BATTLE_PAUSE_INIT);
    EXPECT_TRUE(c->getStopButton()->isHighlighted());
    EXPECT_FALSE(c->getFastButton()->isHighlighted());
    EXPECT_EQ(c->getFastCaption()->getString(), "Normal");
    EXPECT_EQ(c->getFastCaption()->numberOfRunningActions(), 0u);
    EXPECT_EQ(system()->getRequestedPlayMode(), S::PLAY_MODE_NORMAL);
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), S::getPlaySpeed(S::PLAY_MODE_NORMAL));
    ASSERT_EQ(sounds(), before + 1);
    EXPECT_EQ(AudioManager::sharedManager()->queue().back().file, BattleProgressController::kTapSound);

    c->pauseCancel();
    EXPECT_FALSE(c->getStopButton()->isHighlighted());
}

TEST_F(ProgressControllerTest, StopIsSilentWhereThePauseIsRefused) {
    BattleProgressController* c = makeController();
    ASSERT_NE(c, nullptr);
    enterPhase(S::PHASE_BATTLE_IN_ACTION_INIT);
    tap(c, c->getStopButton());  // phase 21
    EXPECT_EQ(sounds(), 0u);
    EXPECT_FALSE(c->getStopButton()->isHighlighted());

    // Stop would work in this phase, so the refusal below comes from the pending change alone.
    enterPhase(S::PHASE_BATTLE_RUN);
    system()->changePhase(S::PHASE_BATTLE_IN_ACTION_INIT);
    tap(c, c->getStopButton());  // a change is pending
    EXPECT_EQ(sounds(), 0u);
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_BATTLE_IN_ACTION_INIT);

    // This request replaces the one still pending from the step above.
    enterPhase(S::PHASE_BATTLE_PAUSE_RUN);
    tap(c, c->getStopButton());  // already paused
    EXPECT_EQ(sounds(), 0u);
    EXPECT_FALSE(c->getStopButton()->isHighlighted());
}

TEST_F(ProgressControllerTest, FastTogglesWithAPulsingCaption) {
    BattleProgressController* c = makeController();
    ASSERT_NE(c, nullptr);
    enterPhase(S::PHASE_BATTLE_RUN);
    tap(c, c->getFastButton());
    EXPECT_TRUE(c->getFastButton()->isHighlighted());
    EXPECT_EQ(c->getFastCaption()->getString(), "Fast");
    EXPECT_EQ(c->getFastCaption()->numberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), S::getPlaySpeed(S::PLAY_MODE_FAST));
    EXPECT_EQ(sounds(), 1u);
    system()->updateSystem(0.0f);  // plays the queued sound
    // Read again after the update, so that the check below counts the second tap's sound only.
    const size_t before = sounds();
    tap(c, c->getFastButton());
    EXPECT_FALSE(c->getFastButton()->isHighlighted());
    EXPECT_EQ(c->getFastCaption()->getString(), "Normal");
    // Plain white belongs to the way back to Normal, whatever colour the pulse had reached.
    EXPECT_EQ(c->getFastCaption()->getColor(), (engine::Rgb8{255, 255, 255}));
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), S::getPlaySpeed(S::PLAY_MODE_NORMAL));
    EXPECT_EQ(sounds(), before + 1);
}

TEST_F(ProgressControllerTest, TheHighlightIsTheDownloadedPictureOnlyWhenItExists) {
    BattleProgressController* plain = makeController();
    ASSERT_NE(plain, nullptr);
    engine::NineSliceSprite* lit =
        plain->getFastButton()->getBackgroundSpriteForState(engine::Control::State::HIGHLIGHTED);
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->getTexture()->path().find("btn-start_on"), std::string::npos);

    const std::string downloaded = BattleProgressController::downloadedHighlightPath();
    // Searching backwards from position 0 can match at the front only, which makes this a prefix
    // test.
    ASSERT_EQ(downloaded.rfind(VQFileUtils::writablePathForApp(), 0), 0u);
    env.writeAsset("images/battle/btn-start_on.png", engine::Fixtures::pngHeader(100, 50));
    // writeWritable takes a path below the writable root, so the root is cut off the full path
    // first.
    env.writeWritable(downloaded.substr(env.writableRoot().size()), engine::Fixtures::pngHeader(100, 50));
    BattleProgressController* withCopy = makeController();
    ASSERT_NE(withCopy, nullptr);
    lit = withCopy->getFastButton()->getBackgroundSpriteForState(engine::Control::State::HIGHLIGHTED);
    ASSERT_NE(lit, nullptr);
    EXPECT_NE(lit->getTexture()->path().find("btn-start_on"), std::string::npos);
}

struct SpeedCase {
    bool release;
    float normal, fast;
};
// The development row is three times the release row: 1.2 * 3 = 3.6 and 1.8 * 3 = 5.4. Without
// VQ_DEV_TOOLS only the release row is compiled in.
const SpeedCase kSpeeds[] = {
#ifdef VQ_DEV_TOOLS
    {false, 3.6f, 5.4f},
#endif
    {true, 1.2f, 1.8f},  // a release build ignores the stored switch
};

TEST_F(ProgressControllerTest, HighSpeedTriplesOnlyInDevelopmentBuilds) {
    for (const SpeedCase& c : kSpeeds) {
        DebugSwitches::simulateReleaseBuildForTests(c.release);
        DebugSwitches::setOn(DebugSwitches::HIGH_SPEED, true);
        // Written to the settings directly as well, so the release row meets a stored switch even
        // if setOn stores nothing in that mode.
        engine::Settings::shared().setBool(DebugSwitches::HIGH_SPEED, true);
        EXPECT_FLOAT_EQ(S::getPlaySpeed(S::PLAY_MODE_NORMAL), c.normal) << c.release;
        EXPECT_FLOAT_EQ(S::getPlaySpeed(S::PLAY_MODE_FAST), c.fast) << c.release;
        // The simulated build is shared state and would otherwise reach the next row and later
        // tests.
        DebugSwitches::simulateReleaseBuildForTests(false);
    }
}

struct StopCase {
    int phase;
    bool pauses;
};
const StopCase kStops[] = {
    {S::PHASE_BATTLE_RUN, true},          {S::PHASE_BATTLE_IN_ACTION_RUN, true},
    {S::PHASE_BATTLE_IN_ACTION_INIT, false}, {S::PHASE_BATTLE_FINISH_ACTION, false},
    {S::PHASE_BATTLE_DEAD_RUN, false},
};

TEST_F(ProgressControllerTest, StopPausesWhileTheBattleRunsOrAnActionPlaysOnly) {
    for (const StopCase& c : kStops) {
        BattleProgressController* controller = makeController();
        ASSERT_NE(controller, nullptr);
        // Also replaces the pause request that a pausing row before this one has left in the
        // shared system.
        enterPhase(c.phase);
        // The phase's own step may already ask for the next one; the tap comes before that.
        system()->changePhase(c.phase);
        const size_t before = sounds();
        tap(controller, controller->getStopButton());
        EXPECT_EQ(sounds(), before + (c.pauses ? 1u : 0u)) << c.phase;
        EXPECT_EQ(controller->getStopButton()->isHighlighted(), c.pauses) << c.phase;
        EXPECT_EQ(system()->getRequestedPhase() == S::PHASE_BATTLE_PAUSE_INIT, c.pauses) << c.phase;
        // Each row makes its own controller, so the old one leaves the scene first.
        controller->removeFromParent();
    }
}
