/*
 * Drives the monitor that ends a wave early on a wait, time or turn limit, and checks both its
 * counters and the end phase it requests. Most tests load a battle through setUpBattle, which sets
 * up the data before the monitor so that the monitor finds the limits of the current wave. Time
 * counts only after startUpdate; update, updateAT or whole system frames then move the counters.
 * endBattleToForce turns a reached limit into a phase request, which the tests read back from the
 * system.
 */
#include <gtest/gtest.h>

#include "BattleSystemTestSupport.h"
#include "battle/ATManager.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleStageData.h"
#include "app/widgets/TimeCounter.h"
#include "battle/BattleUnit.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

namespace {

using S = BattleSystem;

// Leaves out the comma after the fields when there are none, so wave("", 2) is still valid JSON:
// just a "vss" list with e0 and e1.
std::string wave(const std::string& fields, int enemies = 1) {
    std::string vss;
    for (int i = 0; i < enemies; ++i) vss += (i ? "," : "") + character("e" + std::to_string(i), 400);
    return "{" + fields + (fields.empty() ? "" : ",") + "\"vss\":[" + vss + "]}";
}

class BattleEndMonitorTest : public BattleSystemTest {
protected:
    BattleEndMonitor* monitor() const { return system()->getEndMonitor(); }
    // The battle's data set up and the first wave started, without running the phases.
    void setUpBattle(const Keys& keys) {
        // A failed ASSERT here returns from this helper alone: the setup calls below are skipped,
        // but the calling test carries on.
        ASSERT_TRUE(data()->saveBattleDataWithString(battleJSON(keys)));
        data()->initWithJSON();
        data()->setupStageStart();
        monitor()->setupStageStart();
    }
    // Reads through the counter pointer without a check. A limit of 0 starts no counter, so start
    // a real limit before calling this.
    float timeNow() const { return monitor()->getTimeCounter()->getSecNow(); }
};

TEST_F(BattleEndMonitorTest, AWaveWithoutAWaitLimitNeverEndsByWait) {
    setUpBattle({{"battles", "[" + wave("\"battle_end_wait\":0") + "]"}});
    EXPECT_FALSE(monitor()->isLimitWaitEnable());
    // With no limit enabled, a step of -50 must not run the wait down to a finished state. The 0 %
    // and count 0 below therefore mean "no limit", not "used up".
    monitor()->updateCurrentWait(-50.0f);
    EXPECT_FALSE(monitor()->isFinishedWait());
    EXPECT_FLOAT_EQ(monitor()->getParcentageOfRemainingWait(), 0.0f);
    EXPECT_EQ(monitor()->getCountOfRemainingWait(), 0);
    EXPECT_FALSE(monitor()->endBattleToForce());
}

TEST_F(BattleEndMonitorTest, WaitLimitsStartAtTheSavedWaitAndCountTheClocksSteps) {
    // A saved wait of -1 stands for nothing saved, so counting starts at the full 300; the second
    // call resumes at its saved 120.
    monitor()->startMonitorOfWait(ATManager::AGILITY_SYSTEM, 300.0f, -1.0f);
    EXPECT_FLOAT_EQ(monitor()->getCurrentWait(), 300.0f);
    monitor()->startMonitorOfWait(ATManager::AGILITY_SYSTEM, 300.0f, 120.0f);
    EXPECT_FLOAT_EQ(monitor()->getCurrentWait(), 120.0f);
    EXPECT_FLOAT_EQ(monitor()->getUpdateSpeedOfWait(), 50.0f);

    struct Case {
        float current;
        float limit;
        int count;
    };
    // A corrupt save can hold a wait far above the limit: the count saturates instead of overflowing.
    for (const Case& c : {Case{90, 200, 5}, Case{1, 200, 1}, Case{200, 200, 10}, Case{0, 200, 0},
                          Case{2147483647.0f, 1, 2147483647}}) {
        // The count is the remaining share in tenths, rounded up: 90 of 200 is 45 %, which gives
        // 5, and 1 of 200 is 0.5 %, which still gives 1. Only an empty wait gives 0.
        monitor()->startMonitorOfWait(50.0f, c.limit, c.current);
        EXPECT_EQ(monitor()->getCountOfRemainingWait(), c.count) << c.current / c.limit * 100 << "%";
    }

    setUpBattle({{"battles", "[" + wave("\"battle_end_wait\":3") + "]"}});
    monitor()->startUpdate();
    system()->changePhase(S::PHASE_BATTLE_RUN);
    int frames = 0;
    // The cap of 100 frames makes a limit that is not reached fail the checks below instead of
    // hanging the test.
    while (system()->getRequestedPhase() != S::PHASE_BATTLE_END_BY_WAIT && frames < 100) {
        system()->updateSystem(kFrame);
        ++frames;
    }
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_BATTLE_END_BY_WAIT);
    EXPECT_TRUE(system()->getForceBattleEndFlag());
    EXPECT_EQ(frames, 2) << "0.08 of active time a frame is one or two steps";
}

TEST_F(BattleEndMonitorTest, TimeLimitsStartAtTheSavedTimeWithinTheLimit) {
    struct Case {
        float saved;
        float start;
    };
    // A saved 30 lies within the limit of 60 and is kept, 90 is cut to 60, and -999 counts as
    // nothing saved and starts at the full 60.
    for (const Case& c : {Case{30, 30}, Case{90, 60}, Case{-999, 60}}) {
        // Drops the system with its monitor, so no counter of the previous case is left to satisfy
        // the checks of the next.
        BattleSystem::Destroy();
        monitor()->startMonitorOfTimer(60.0f, c.saved);
        EXPECT_FLOAT_EQ(timeNow(), c.start) << c.saved;
        EXPECT_TRUE(monitor()->isLimitTimeEnable());
    }
    BattleSystem::Destroy();
    monitor()->startMonitorOfTimer(0.0f, 30.0f);
    EXPECT_FALSE(monitor()->isLimitTimeEnable()) << "a limit of 0 starts no counter";
    EXPECT_FLOAT_EQ(monitor()->getRemainingTimeInSeconds(), TimeCounter::TIME_INVALID);
}

TEST_F(BattleEndMonitorTest, TimeCountsOnlyWhileEnabledAndEndsWithPhase47) {
    setUpBattle({{"battles", "[" + wave("\"battle_end_time\":1") + "]"}});
    // Before startUpdate a step of 5 seconds changes neither the time left nor the elapsed total.
    monitor()->update(5.0f);
    EXPECT_FLOAT_EQ(timeNow(), 1.0f);
    EXPECT_FLOAT_EQ(monitor()->getElapsedTimeTotal(), 0.0f);
    monitor()->startUpdate();
    monitor()->update(0.6f);
    EXPECT_FLOAT_EQ(monitor()->getRemainingTimeInSeconds(), 1.0f) << "0.4 s left shows as 1";
    EXPECT_FALSE(monitor()->isFinishedTime());
    // The second step overshoots: 0.4 - 0.6 is -0.2, but the counter reads TIME_FINISH. The
    // elapsed total is not cut and keeps both full steps, 1.2.
    monitor()->update(0.6f);
    EXPECT_TRUE(monitor()->isFinishedTime());
    EXPECT_FLOAT_EQ(timeNow(), TimeCounter::TIME_FINISH);
    EXPECT_FLOAT_EQ(monitor()->getElapsedTimeTotal(), 1.2f);
    EXPECT_TRUE(monitor()->endBattleToForce());
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_BATTLE_END_BY_TIME);
}

TEST_F(BattleEndMonitorTest, PlayerVersusPlayerRunsSixHundredSecondsUnlessSaved) {
    struct Case {
        const char* saved;
        float start;
        bool finishedAfterAFrame;
    };
    // Without a saved time, or with -999, the full 600 seconds run. Other negative values are not
    // treated as missing: -1 is raised to 0 and, like a saved 0, finishes on the first frame.
    const Case cases[] = {{nullptr, 600.0f, false},
                          {"250", 250.0f, false},
                          {"-999", 600.0f, false},
                          {"0", 0.0f, true},
                          {"-1", 0.0f, true}};
    for (const Case& c : cases) {
        BattleSystem::Destroy();
        ASSERT_TRUE(data()->saveBattleDataWithString(battleJSON({{"battle_type", "1"}})));
        data()->initWithJSON();
        ASSERT_TRUE(system()->isPVP());
        if (c.saved) {
            // A resumed wave carries the saved time of its quick save.
            engine::RefDict* saved = engine::RefDict::create();
            saved->set("vss", engine::RefArray::create());
            saved->set("battle_end_time_save", engine::FloatValue::create(std::stof(c.saved)));
            BattleData* resumed = BattleData::create();
            resumed->setupWithData(saved);
            // The resumed wave has to replace the loaded list before the monitor's
            // setupStageStart, which takes the start time from it.
            data()->getBattles()->removeAll();
            data()->getBattles()->append(resumed);
        }
        monitor()->setupStageStart();
        EXPECT_FLOAT_EQ(timeNow(), c.start) << (c.saved ? c.saved : "none");
        monitor()->startUpdate();
        monitor()->update(kFrame);
        EXPECT_EQ(monitor()->isFinishedTime(), c.finishedAfterAFrame) << (c.saved ? c.saved : "none");
    }
}

TEST_F(BattleEndMonitorTest, TheTurnLimitStopsTheBossWhenItIsQueuedToAct) {
    setUpBattle({{"sbosses", "[{\"no\":1,\"sboss_no\":2,\"sboss_type\":1}]"},
                 {"battles", "[" + wave("\"battle_end_turn\":3", 2) + "]"}});
    BattleCharacter* boss = data()->getSpecialBossByStageIndex(0);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getCharacterNumber(), 8u);
    EXPECT_EQ(monitor()->getLimitTurn(), 3);
    EXPECT_EQ(monitor()->getMonitoringCharacterNumber(), 8);
    // The current turn is the elapsed turns plus one, so two elapsed turns make turn 3, the limit.
    // The monitor takes the number over in updateAT.
    boss->countupElapsedTurn();
    boss->countupElapsedTurn();
    monitor()->updateAT(kFrame);
    EXPECT_EQ(monitor()->getCurrentTurn(), 3);
    EXPECT_TRUE(monitor()->isReachedTurn());
    EXPECT_FALSE(monitor()->endBattleToForce()) << "the boss is not queued yet";
    // Reaching the limit is not enough: the boss must also be queued and on the field. The steps
    // below add these conditions one at a time.
    boss->setATStatus(BattleCharacter::AT_STATUS_QUEUED);
    boss->setPositionStatus(BattleCharacter::POSITION_STATUS_BENCH);
    EXPECT_FALSE(monitor()->endBattleToForce()) << "a boss that cannot be targeted is not stopped";
    boss->setPositionStatus(BattleCharacter::POSITION_STATUS_FIELD);
    EXPECT_TRUE(monitor()->endBattleToForce());
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_BATTLE_END_BY_TURN);
}

TEST_F(BattleEndMonitorTest, AWaveWithoutASpecialBossClearsTheTurnLimit) {
    setUpBattle({{"battle_count", "2"},
                 {"sbosses", "[{\"no\":1,\"sboss_no\":1,\"sboss_type\":1}]"},
                 {"battles", "[" + wave("\"battle_end_turn\":2") + "," + wave("", 2) + "]"}});
    ASSERT_EQ(monitor()->getLimitTurn(), 2);
    data()->getSpecialBossByStageIndex(0)->countupElapsedTurn();
    monitor()->updateAT(kFrame);
    ASSERT_TRUE(monitor()->isReachedTurn());
    // The index moves first, then the data and last the monitor; in another order the monitor
    // would set itself up from the old wave.
    data()->addRunningBattleDataIndexOfNextStage();
    data()->setupStageStart();
    monitor()->setupStageStart();
    EXPECT_EQ(monitor()->getLimitTurn(), 0);
    EXPECT_EQ(monitor()->getMonitoringCharacterNumber(), -1);
    EXPECT_EQ(monitor()->getCurrentTurn(), 0);
    // Character numbers are reused from wave to wave. If the monitor still held 7 and the reached
    // limit, queueing this enemy would end the new wave.
    BattleCharacter* sameNumber = data()->getCharacterByNumber(7);
    sameNumber->setATStatus(BattleCharacter::AT_STATUS_QUEUED);
    EXPECT_FALSE(monitor()->endBattleToForce()) << "the new wave's enemy 7 is not the old boss";
}

TEST_F(BattleEndMonitorTest, ALimitReachedAsACharacterBecomesReadyWinsOverTheAction) {
    setUpBattle({{"battles", "[" + wave("\"battle_end_time\":0.03") + "]"}});
    // A full wait makes the unit ready in the same frame in which the 0.03 seconds run out, so
    // both events compete for the next phase.
    data()->getUnitByNumber(1)->setWait(100.0f);
    monitor()->startUpdate();
    system()->changePhase(S::PHASE_BATTLE_RUN);
    system()->updateSystem(kFrame);  // the unit turns ready and is queued; the time runs out
    EXPECT_EQ(data()->getUnitByNumber(1)->getATStatus(), BattleCharacter::AT_STATUS_QUEUED);
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_BATTLE_END_BY_TIME);
}

}  // namespace
