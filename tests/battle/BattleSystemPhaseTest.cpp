#include <gtest/gtest.h>

#include <algorithm>

#include "BattleSystemTestSupport.h"
#include "app/DebugSwitches.h"
#include "app/SceneManager.h"
#include "battle/ATManager.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleLayerManager.h"
#include "engine/platform/Files.h"
#include "engine/sched/Scheduler.h"

namespace {

using S = BattleSystem;

float timeScale() { return engine::Scheduler::shared().timeScale(); }

class BattlePhaseRequestTest : public BattleSystemTest {
protected:
    // Puts a phase in force with one step; an empty battle stays in 20 and 22.
    void enter(int phase) {
        system()->changePhase(phase);
        system()->updateSystem(kFrame);
        ASSERT_EQ(system()->getPhase(), phase);
    }
};

TEST_F(BattlePhaseRequestTest, LastRequestOfAFrameWinsAndTheFirstBecomesTheReturnPhase) {
    enter(S::PHASE_CLEAR);
    system()->changePhase(S::PHASE_CONTINUE);
    system()->changePhase(S::PHASE_GAME_OVER);
    EXPECT_EQ(system()->getPhase(), S::PHASE_CLEAR) << "requests wait for the next frame step";
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_GAME_OVER);
    EXPECT_EQ(system()->getReturnPhase(), S::PHASE_CONTINUE);
}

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
    system()->updateSystem(kFrame);
    system()->updateSystem(kFrame);
    ASSERT_EQ(system()->getPhase(), S::PHASE_BATTLE_PAUSE_RUN);
    // The pause menu's "give up": closing the menu requests 28, the action's own request wins.
    system()->play();
    system()->changePhase(S::PHASE_GAME_OVER_INIT);
    EXPECT_EQ(system()->getReturnPhase(), S::PHASE_BATTLE_IN_ACTION_RUN);
    EXPECT_EQ(system()->updateSystem(kFrame), S::PHASE_GAME_OVER_INIT);
}

TEST_F(BattlePhaseRequestTest, PauseIsRefusedOutsideTheRunPhasesAndWithAPendingChange) {
    enter(S::PHASE_BATTLE_RUN);
    system()->changePhase(S::PHASE_BATTLE_IN_ACTION_INIT);
    EXPECT_FALSE(system()->pause());
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_BATTLE_IN_ACTION_INIT);

    enter(S::PHASE_CLEAR);
    EXPECT_FALSE(system()->pause());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "a refused pause changes nothing";
}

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
    BattleSystem::finishBattleScene(generation);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(BattlePhaseRequestTest, HighSpeedSwitchTriplesEverySpeedInDevelopmentBuildsOnly) {
    struct Case {
        int mode;
        float speed;
    };
    const Case cases[] = {{0, 0.0f}, {1, 1.2f}, {2, 1.8f}, {3, 0.6f}, {4, 0.0f}, {5, 0.0f}, {-1, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(S::getPlaySpeed(c.mode), c.speed) << c.mode;
    DebugSwitches::setOn(DebugSwitches::HIGH_SPEED, true);
    if (DebugSwitches::honoured()) {
        for (const Case& c : cases) EXPECT_FLOAT_EQ(S::getPlaySpeed(c.mode), c.speed * 3.0f) << c.mode;
        system()->playOnNormal();
        EXPECT_FLOAT_EQ(timeScale(), 3.6f);
    }
    DebugSwitches::simulateReleaseBuildForTests(true);
    EXPECT_FLOAT_EQ(S::getPlaySpeed(S::PLAY_MODE_NORMAL), 1.2f);
}

TEST_F(BattlePhaseRequestTest, PhaseNamesAnswerUnknownForUnnamedAndOutOfRangeValues) {
    EXPECT_STREQ(S::getPhaseString(41), "PHASE_BATTLE_CHANGE_UNIT_INIT");
    EXPECT_STREQ(S::getPhaseString(0), "PHASE_INVALID");
    EXPECT_STREQ(S::getPhaseString(72), "PHASE_PVP_STAGE_INFO_FINISH");
    for (int unnamed : {8, 9, 10, 11, 14, 34, 47, 66, 67, 73, 99, -1, -100}) {
        EXPECT_STREQ(S::getPhaseString(unnamed), "unknown") << unnamed;
    }
    EXPECT_STREQ(S::getPlayModeString(3), "PLAY_MODE_SLOW");
    EXPECT_STREQ(S::getPlayModeString(6), "unknown");
}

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
    system()->soundEffectPlayWithDelayAndMappingNo(0.5f, 12);
    system()->soundEffectPlayWithDelayAndMappingNo(0.25f, 13, 3.0f);
    system()->soundBgmPlayWithDelayAndMappingNo(0.0f, 1101);
    system()->soundBgmPlayWithDelayAndFilepath(1.0f, "sounds/app/bgm/battle1.mp3");
    system()->stopSound();
    enter(S::PHASE_CONTINUE_INIT);
    std::vector<std::string> expected = {"effect 0.50 map/12 0 0.00",
                                         "effect 0.25 map/13 0 3.00",
                                         "bgm 0.00 map/1101 1 0.00",
                                         "bgm 1.00 sounds/app/bgm/battle1.mp3 1 0.00",
                                         "stopEffect",
                                         "stopBgm",
                                         "effect 0.00 sounds/app/se/continue.mp3 0 0.00"};
    EXPECT_EQ(shell.calls, expected);
}

TEST_F(BattlePhaseRequestTest, LeavingForTheWebHubHappensOnceHoweverLongThePhaseStays) {
    enter(S::PHASE_GOTO_WEB);
    system()->updateSystem(kFrame);
    EXPECT_EQ(std::count(views.calls.begin(), views.calls.end(), "removeLayers"), 1);
    EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "showLoading"), 1);
    EXPECT_EQ(SceneManager::sharedManager()->lastRequestedSceneId(), 3);
}

TEST_F(BattlePhaseRequestTest, TheTitlePhaseStopsTheSoundAndOpensTheTitle) {
    enter(S::PHASE_GOTO_TITLE);
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"stopEffect", "stopBgm"}));
    EXPECT_EQ(SceneManager::sharedManager()->lastRequestedSceneId(), 2);
}

TEST_F(BattlePhaseRequestTest, SuspendWithoutABattleCreatesTheSystemAndWritesNothing) {
    BattleSystem::Destroy();
    BattleSystem::sharedSystem()->saveForSuspend();
    EXPECT_NE(BattleSystem::currentGeneration(), 0u);
    EXPECT_FALSE(data()->isSaveDataOfMake());
    EXPECT_FALSE(engine::Files::shared().exists(data()->savePathOfID(BattleDataManager::SAVE_DATA_ID_STAGE_FAST)));
}

TEST_F(BattlePhaseRequestTest, ChangePhaseDelayRunsWithTheFrameTime) {
    system()->setChangePhaseDelay(0.1f);
    EXPECT_TRUE(system()->waitChangePhaseDelay(0.04f));
    EXPECT_TRUE(system()->waitChangePhaseDelay(0.04f));
    EXPECT_FALSE(system()->waitChangePhaseDelay(0.04f));
    EXPECT_FALSE(system()->waitChangePhaseDelay(0.0f)) << "the delay stays over";
}

}  // namespace
