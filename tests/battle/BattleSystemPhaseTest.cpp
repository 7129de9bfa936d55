/*
 * Pins down how the battle system moves between phases and what the play, pause, sound and
 * scene-exit calls change on the way. A request made with changePhase only waits; the next
 * updateSystem puts it in force, runs that phase's handler and returns the phase. The time scale,
 * by contrast, changes as soon as a play control is called. Single frames are run with
 * updateSystem and not with the fixture's step(), so no scripted presentation answer moves the
 * phase and the requests seen are the model's own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleSystemTestSupport.h"
#include "app/sound/AudioManager.h"
#include "app/data/DebugSwitches.h"
#include "app/framework/SceneManager.h"
#include "battle/ATManager.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleLayerManager.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Files.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"

namespace {

using S = BattleSystem;

float timeScale() { return engine::Scheduler::shared().timeScale(); }

class BattlePhaseRequestTest : public BattleSystemTest {
protected:
    // Puts a phase in force with one step; an empty battle stays in 20 and 22.
    void enter(int phase) {
        // Replaces a request that is still pending, so a test can call enter again midway. The
        // handler of the new phase has already run once when enter returns. A failed assertion
        // here leaves only enter, and the calling test goes on.
        system()->changePhase(phase);
        system()->updateSystem(kFrame);
        ASSERT_EQ(system()->getPhase(), phase);
    }
};

// Each case runs its phase for one frame and then looks at what the handler requested. With {6,
// 7}, phase 6 comes into force and asks for 7, but the next case requests 8 before another frame
// runs, so 7 never starts. With {9, 9} nothing new is requested and the phase stays. A battle is
// started first, so the handlers have characters and stage data to work on.
TEST_F(BattlePhaseRequestTest, EachPhaseRequestsItsSuccessorOrWaitsForTheViews) {
    startBattle(battleJSON());
    struct Case {
        int phase;
        int requested;  // the phase itself when the model only waits
    };
    const Case cases[] = {
        {1, 2},   {2, 2},   {4, 4},   {6, 7},   {8, 9},   {9, 9},   {10, 10}, {12, 13}, {15, 16}, {17, 18},
        {18, 18}, {26, 27}, {27, 27}, {29, 30}, {30, 30}, {33, 34}, {35, 36}, {36, 36}, {37, 38}, {38, 38},
        {39, 40}, {42, 42}, {45, 48}, {46, 48}, {47, 48}, {50, 51}, {51, 51}, {54, 54}, {56, 56}, {58, 58},
        {62, 62}, {63, 64}, {64, 64}, {65, 65}, {68, 69}, {70, 71},
    };
    for (const Case& c : cases) {
        system()->changePhase(c.phase);
        system()->updateSystem(kFrame);
        ASSERT_EQ(system()->getPhase(), c.phase);
        EXPECT_EQ(system()->getRequestedPhase(), c.requested) << "phase " << c.phase;
    }
    // Phases beyond the machine run nothing.
    system()->changePhase(99);
    // The number is not checked against the known phases: 99 comes into force and stays there,
    // since no handler requests a successor.
    EXPECT_EQ(system()->updateSystem(kFrame), 99);
    EXPECT_EQ(system()->getRequestedPhase(), 99);
}

// Two requests fall between two frames: CONTINUE is recorded as the return phase, and GAME_OVER
// overwrites it as the phase to enter. CONTINUE itself never comes into force.
TEST_F(BattlePhaseRequestTest, LastRequestOfAFrameWinsAndTheFirstBecomesTheReturnPhase) {
    enter(S::PHASE_CLEAR);
    system()->changePhase(S::PHASE_CONTINUE);
    system()->changePhase(S::PHASE_GAME_OVER);
    EXPECT_EQ(system()->getPhase(), S::PHASE_CLEAR) << "requests wait for the next frame step";
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_GAME_OVER);
    EXPECT_EQ(system()->getReturnPhase(), S::PHASE_CONTINUE);
}

// Pausing takes two frames, through PAUSE_INIT to PAUSE_RUN, and resuming takes two more, through
// PAUSE_CANCEL back to the interrupted phase. The time scale jumps to 0 and back to 1.2 at the
// calls themselves, while the end monitor is switched off and on by the frames that follow.
TEST_F(BattlePhaseRequestTest, PauseAndPlayReturnToThePhaseBeforeThePause) {
    enter(S::PHASE_BATTLE_RUN);
    ASSERT_TRUE(system()->pause());
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(system()->getATManager()->isStop());
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_BATTLE_PAUSE_INIT);
    EXPECT_FALSE(system()->getEndMonitor()->getUpdateEnabled());
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_BATTLE_PAUSE_RUN);
    EXPECT_TRUE(system()->isPause());
    system()->play();
    EXPECT_FLOAT_EQ(timeScale(), 1.2f);
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_BATTLE_PAUSE_CANCEL);
    EXPECT_TRUE(system()->getEndMonitor()->getUpdateEnabled());
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_BATTLE_RUN);
    EXPECT_EQ(system()->getPlayMode(), S::PLAY_MODE_NORMAL);
}

TEST_F(BattlePhaseRequestTest, RequestsWhilePausedKeepTheReturnPhase) {
    enter(S::PHASE_BATTLE_IN_ACTION_RUN);
    ASSERT_TRUE(system()->pause());
    // Two frames are needed here, one for PAUSE_INIT and one for PAUSE_RUN.
    system()->updateSystem(kFrame);
    system()->updateSystem(kFrame);
    ASSERT_EQ(system()->getPhase(), S::PHASE_BATTLE_PAUSE_RUN);
    // The pause menu's "give up": closing the menu requests 28, the action's own request wins.
    system()->play();
    system()->changePhase(S::PHASE_GAME_OVER_INIT);
    // The return phase still names the phase that was paused, not the cancel request that has just
    // been overwritten.
    EXPECT_EQ(system()->getReturnPhase(), S::PHASE_BATTLE_IN_ACTION_RUN);
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_GAME_OVER_INIT);
}

TEST_F(BattlePhaseRequestTest, PauseIsRefusedOutsideTheRunPhasesAndWithAPendingChange) {
    enter(S::PHASE_BATTLE_RUN);
    // Left pending on purpose: a pause accepted now would overwrite this request, and the action
    // would be lost.
    system()->changePhase(S::PHASE_BATTLE_IN_ACTION_INIT);
    EXPECT_FALSE(system()->pause());
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_BATTLE_IN_ACTION_INIT);

    enter(S::PHASE_CLEAR);
    EXPECT_FALSE(system()->pause());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "a refused pause changes nothing";
}

// Unlike pause(), which sets the time scale to 0, tutoPause() leaves it at the fast 1.8, so
// anything driven by the scheduler keeps moving. The stop shows in the play mode, and only after
// the next frame. Both kinds of pause leave through PAUSE_CANCEL.
TEST_F(BattlePhaseRequestTest, TutorialPauseStopsTheClockButKeepsTheSpeed) {
    enter(S::PHASE_BATTLE_RUN);
    system()->playOnFast();
    system()->tutoPause();
    EXPECT_FLOAT_EQ(timeScale(), 1.8f);
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_TUTO_BATTLE_PAUSE_INIT);
    EXPECT_EQ(system()->getPlayMode(), S::PLAY_MODE_STOP);
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_TUTO_BATTLE_PAUSE_RUN);
    system()->play();
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_BATTLE_PAUSE_CANCEL);
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_BATTLE_RUN);
}

// The fast and slow controls are toggles that compare with the play mode in force, and that mode
// is only renewed by updateSystem. Two fast calls in one frame therefore both switch fast on and
// return true. After a frame the same call returns false and goes back to 1.2.
TEST_F(BattlePhaseRequestTest, PlaySpeedsFollowThePlayControls) {
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "nothing changes the scale before the first play control";
    enter(S::PHASE_BATTLE_RUN);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);

    EXPECT_TRUE(system()->playOnFast());
    EXPECT_TRUE(system()->playOnFast()) << "the same frame still sees normal play in force";
    EXPECT_FLOAT_EQ(timeScale(), 1.8f);
    system()->updateSystem(kFrame);
    EXPECT_EQ(system()->getPlayMode(), S::PLAY_MODE_FAST);
    EXPECT_FALSE(system()->playOnFast());
    EXPECT_FLOAT_EQ(timeScale(), 1.2f);
    system()->updateSystem(kFrame);

    EXPECT_TRUE(system()->playOnSlow());
    EXPECT_FLOAT_EQ(timeScale(), 0.6f);
    EXPECT_EQ(system()->getATManager()->getProgressMode(), ATManager::AT_MODE_SLOW);
    system()->updateSystem(kFrame);
    EXPECT_FALSE(system()->playOnSlow());
    EXPECT_FLOAT_EQ(timeScale(), 1.2f);

    unsigned generation = system()->getGeneration();
    // Ending the scene has to restore the scale of 1.0, because the scheduler is shared and the
    // next scene would otherwise run at battle speed.
    BattleSystem::finishBattleScene(generation);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(BattlePhaseRequestTest, HighSpeedSwitchTriplesEverySpeedInDevelopmentBuildsOnly) {
    struct Case {
        int mode;
        float speed;
    };
    // Stop and the numbers outside the known modes give speed 0, which tripling leaves at 0;
    // normal goes from 1.2 to 3.6 and fast from 1.8 to 5.4.
    const Case cases[] = {{0, 0.0f}, {1, 1.2f}, {2, 1.8f}, {3, 0.6f}, {4, 0.0f}, {5, 0.0f}, {-1, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(S::getPlaySpeed(c.mode), c.speed) << c.mode;
    DebugSwitches::setOn(DebugSwitches::HIGH_SPEED, true);
    if (DebugSwitches::honoured()) {
        for (const Case& c : cases) EXPECT_FLOAT_EQ(S::getPlaySpeed(c.mode), c.speed * 3.0f) << c.mode;
        system()->playOnNormal();
        EXPECT_FLOAT_EQ(timeScale(), 3.6f);
    }
    // The switch is still on here, so getting 1.2 back shows that a release build ignores it.
    DebugSwitches::simulateReleaseBuildForTests(true);
    EXPECT_FLOAT_EQ(S::getPlaySpeed(S::PLAY_MODE_NORMAL), 1.2f);
}

TEST_F(BattlePhaseRequestTest, PhaseNamesAnswerUnknownForUnnamedAndOutOfRangeValues) {
    EXPECT_STREQ(S::getPhaseString(41), "PHASE_BATTLE_CHANGE_UNIT_INIT");
    EXPECT_STREQ(S::getPhaseString(0), "PHASE_INVALID");
    EXPECT_STREQ(S::getPhaseString(72), "PHASE_PVP_STAGE_INFO_FINISH");
    // Covers gaps between named phases as well as values past 72 and below zero, so the lookup
    // must check both ends of its range. Zero is not among them, as it has a name of its own.
    for (int unnamed : {8, 9, 10, 11, 14, 34, 47, 66, 67, 73, 99, -1, -100}) {
        EXPECT_STREQ(S::getPhaseString(unnamed), "unknown") << unnamed;
    }
    EXPECT_STREQ(S::getPlayModeString(3), "PLAY_MODE_SLOW");
    EXPECT_STREQ(S::getPlayModeString(6), "unknown");
}

// A generation of 0 means that no system exists, and system() creates one on demand with a higher
// number. finishBattleScene compares the number it is given with the current one, so a scene that
// ends late cannot destroy the system of the battle after it.
TEST_F(BattlePhaseRequestTest, DestroyIsIdempotentAndTheSceneExitDestroysOnlyItsOwnSystem) {
    unsigned first = system()->getGeneration();
    BattleSystem::Destroy();
    BattleSystem::Destroy();
    EXPECT_EQ(BattleSystem::currentGeneration(), 0u);
    unsigned second = system()->getGeneration();
    EXPECT_GT(second, first);
    BattleSystem::finishBattleScene(first);
    EXPECT_EQ(BattleSystem::currentGeneration(), second) << "a later battle's system survives an old scene's exit";
    BattleSystem::finishBattleScene(second);
    EXPECT_EQ(BattleSystem::currentGeneration(), 0u);
}

TEST_F(BattlePhaseRequestTest, SoundRequestsGoToTheQueueWithTheirLoopsAndDurations) {
    // The mapping has to be in place before init(), so that the numbers 12 and 1101 resolve to
    // their paths.
    env.writeWritable("AppData/sounds/mapping.plist",
                      engine::Fixtures::plistDict({{"12", "sounds/app/se/hit.mp3"}, {"1101", "sounds/app/bgm/b.mp3"}}));
    AudioManager::sharedManager()->init();
    system()->soundEffectPlayWithDelayAndMappingNo(0.5f, 12);
    system()->soundEffectPlayWithDelayAndMappingNo(0.25f, 12, 3.0f);
    system()->soundBgmPlayWithDelayAndMappingNo(0.75f, 1101);
    system()->soundEffectPlayWithDelayAndFilepath(1.0f, "sounds/app/se/x.mp3");
    // A reference to the live queue. Its entries stand in the order of the requests, not of their
    // delays: the second has the shortest delay, 0.25.
    const std::vector<AUDIO_DATA_PRIVATE>& queue = AudioManager::sharedManager()->queue();
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[0].file, "sounds/app/se/hit.mp3");
    EXPECT_FLOAT_EQ(queue[0].delay, 0.5f);
    EXPECT_EQ(queue[0].kind, AudioManager::KIND_EFFECT);
    EXPECT_FLOAT_EQ(queue[1].duration, 3.0f);
    EXPECT_TRUE(queue[1].loop) << "a positive duration loops";
    EXPECT_EQ(queue[2].file, "sounds/app/bgm/b.mp3");
    EXPECT_EQ(queue[2].kind, AudioManager::KIND_BGM);
    EXPECT_TRUE(queue[2].loop);
    EXPECT_FALSE(queue[3].loop);

    engine::Journal::shared().clear();
    // One frame lasts 0.04 seconds and the shortest delay queued above is 0.25, so none of those
    // sounds can start here and the single effect found is the continue sound.
    enter(S::PHASE_CONTINUE_INIT);
    // The frame step advances the queue after the handler, so the continue sound starts at once.
    std::vector<engine::JournalEntry> played = engine::Journal::shared().find("audio", "playEffect");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].field("path").find("continue.mp3") != std::string::npos, true) << played[0].field("path");
}

TEST_F(BattlePhaseRequestTest, LeavingForTheWebHubHappensOnceHoweverLongThePhaseStays) {
    enter(S::PHASE_GOTO_WEB);
    // A second frame in the same phase runs its handler again, which must not remove the layers
    // twice.
    system()->updateSystem(kFrame);
    EXPECT_EQ(std::count(views.calls.begin(), views.calls.end(), "removeLayers"), 1);
    EXPECT_FALSE(engine::TouchDispatcher::shared().isDispatchEnabled()) << "the progress indicator is up";
    EXPECT_EQ(SceneManager::sharedManager()->lastRequestedSceneId(), 3);
}

TEST_F(BattlePhaseRequestTest, TheTitlePhaseStopsTheSoundAndOpensTheTitle) {
    system()->soundBgmPlayWithDelayAndFilepath(0.0f, "sounds/app/bgm/battle1.mp3");
    // Lets the music with delay 0 start, so that the title phase has something to stop. The
    // journal is cleared afterwards to leave only the entries of that phase.
    system()->updateSystem(kFrame);
    engine::Journal::shared().clear();
    enter(S::PHASE_GOTO_TITLE);
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopAllEffects").empty());
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopMusic").empty());
    EXPECT_EQ(SceneManager::sharedManager()->lastRequestedSceneId(), 2);
}

TEST_F(BattlePhaseRequestTest, SuspendWithoutABattleCreatesTheSystemAndWritesNothing) {
    BattleSystem::Destroy();
    // The call itself creates a system, but one without battle data, so there is nothing to write.
    BattleSystem::sharedSystem()->saveForSuspend();
    EXPECT_NE(BattleSystem::currentGeneration(), 0u);
    EXPECT_FALSE(data()->isSaveDataOfMake());
    EXPECT_FALSE(engine::Files::shared().exists(data()->savePathOfID(BattleDataManager::SAVE_DATA_ID_STAGE_FAST)));
}

// The remaining delay goes 0.1, 0.06, 0.02 and then below zero, so the third call is the first to
// report that the wait is over.
TEST_F(BattlePhaseRequestTest, ChangePhaseDelayRunsWithTheFrameTime) {
    system()->setChangePhaseDelay(0.1f);
    EXPECT_TRUE(system()->waitChangePhaseDelay(0.04f));
    EXPECT_TRUE(system()->waitChangePhaseDelay(0.04f));
    EXPECT_FALSE(system()->waitChangePhaseDelay(0.04f));
    EXPECT_FALSE(system()->waitChangePhaseDelay(0.0f)) << "the delay stays over";
}

}  // namespace
