/*
 * Checks how the battle clock turns frame time into whole steps, carries the remainder to the next
 * frame and adds the steps to a running total. The later tests cover the limits on the restored
 * total, the static conversions for step size and bar position, and the modes around an action.
 */
#include <gtest/gtest.h>

#include <limits>

#include "battle/ATManager.h"
#include "engine/core/Guard.h"
#include "support/EngineTest.h"

namespace {

class ATManagerTest : public EngineTest {
protected:
    // Each test gets a new clock, so no carry or total passes from one test to another.
    engine::RefPtr<ATManager> clock{ATManager::create()};
};

TEST_F(ATManagerTest, FrameTimeTurnsIntoWholeStepsWithTheRemainderCarried) {
    // Active time is frame time multiplied by the progress speed of 2, so 0.015 becomes 0.03.
    clock->updateAT(0.015f);  // 0.03 of active time, below one step
    EXPECT_FLOAT_EQ(clock->getElapsedAT(), 0.03f);
    EXPECT_FLOAT_EQ(clock->getCurrentProgressWait(), 0.0f);
    EXPECT_NEAR(clock->getCarryOverAT(), 0.03f, 1e-6);

    clock->updateAT(0.0f);
    EXPECT_FLOAT_EQ(clock->getCurrentProgressWait(), 0.0f);
    EXPECT_NEAR(clock->getCarryOverAT(), 0.03f, 1e-6) << "no time, no step, the carry stays";

    EXPECT_FLOAT_EQ(clock->getProgressSpeed(), 2.0f);
    EXPECT_EQ(clock->getTotalProgressWait(), 0.0);
}

TEST_F(ATManagerTest, ATenthOfASecondWithACarryOfTwoHundredthsTakesFourSteps) {
    clock->updateAT(0.01f);  // carry 0.02
    ASSERT_NEAR(clock->getCarryOverAT(), 0.02f, 1e-6);
    double before = clock->getTotalProgressWait();
    // 0.1 s gives 0.2 of active time. With the carry that is 0.22, or four steps of 0.05 with 0.02
    // left over.
    clock->updateAT(0.1f);
    EXPECT_FLOAT_EQ(clock->getCurrentProgressWait(), 4.0f);
    EXPECT_NEAR(clock->getCarryOverAT(), 0.02f, 1e-5);
    EXPECT_DOUBLE_EQ(clock->getTotalProgressWait(), before + 4.0);
}

TEST_F(ATManagerTest, NormalPlayTakesOneOrTwoStepsAFrameAndTheTotalCountsThemAll) {
    double steps = 0;
    for (int frame = 0; frame < 300; ++frame) {
        // Each frame brings 0.08 of active time, or 1.6 steps, so the carry makes the count vary
        // between one and two.
        clock->updateAT(1.2f / 30.0f);
        float n = clock->getCurrentProgressWait();
        EXPECT_TRUE(n == 1.0f || n == 2.0f) << "frame " << frame << ": " << n;
        steps += n;
    }
    EXPECT_DOUBLE_EQ(clock->getTotalProgressWait(), steps);
    EXPECT_NEAR(steps, 300 * 0.08 / 0.05, 1.0);
}

TEST_F(ATManagerTest, TotalWaitIsClampedWhenRestored) {
    clock->setTotalProgressWait(-5.0);
    EXPECT_EQ(clock->getTotalProgressWait(), 0.0);
    clock->setTotalProgressWait(std::numeric_limits<double>::infinity());
    // Infinity is replaced by a fixed negative value, while an ordinary negative number becomes 0.
    EXPECT_EQ(clock->getTotalProgressWait(), -999.0);
    clock->setTotalProgressWait(1234.0);
    EXPECT_EQ(clock->getTotalProgressWait(), 1234.0);
}

TEST_F(ATManagerTest, StepSizesAndBarPositions) {
    // The results follow (150 - x) * 0.0005, so 50 gives 0.05. At 150 that would be 0, and a small
    // positive size is returned instead.
    EXPECT_FLOAT_EQ(ATManager::calculateATProgressSpeed(150.0f), 0.00005f) << "not 0";
    EXPECT_FLOAT_EQ(ATManager::calculateATProgressSpeed(50.0f), 0.05f);
    EXPECT_FLOAT_EQ(ATManager::calculateATProgressSpeed(0.0f), 0.075f);
    EXPECT_FLOAT_EQ(ATManager::calculateATProgressSpeed(-9999.0f), 5.0745f);
    EXPECT_FLOAT_EQ(ATManager::calculateProgressWait(0.0f, 0.05f), 0.0f);
    EXPECT_FLOAT_EQ(ATManager::calculateProgressWait(-1.0f, 0.05f), 0.0f);
    // Only whole steps count: 0.26 / 0.05 = 5.2 gives 5.
    EXPECT_FLOAT_EQ(ATManager::calculateProgressWait(0.26f, 0.05f), 5.0f);
    EXPECT_FLOAT_EQ(ATManager::convertToPositionOnATBar(50.0f), 590.0f);
    EXPECT_FLOAT_EQ(ATManager::convertToPositionOnATBar(100.0f), 590.0f);
    EXPECT_FLOAT_EQ(ATManager::convertToPositionOnATBar(200.0f), 120.0f);
    EXPECT_FLOAT_EQ(ATManager::convertToPositionOnATBar(1000.0f), 0.0f);
    // From 200 to 1000 the position falls evenly from 120 to 0, so 600, halfway, gives 60.
    EXPECT_FLOAT_EQ(ATManager::convertToPositionOnATBar(600.0f), 60.0f);
}

TEST_F(ATManagerTest, AnActionStopsTheClockAndBringsItsModeBack) {
    clock->playOnFast();
    clock->inAction();
    EXPECT_TRUE(clock->isStop());
    clock->finishAction();
    EXPECT_EQ(clock->getProgressMode(), ATManager::AT_MODE_FAST);
    clock->stop();
    EXPECT_TRUE(clock->isStop());
    // Unlike finishAction, this does not bring back an earlier mode: the clock starts in play mode
    // with its total cleared.
    clock->setupForStart();
    EXPECT_EQ(clock->getProgressMode(), ATManager::AT_MODE_PLAY);
    EXPECT_EQ(clock->getTotalProgressWait(), 0.0);
}

}  // namespace
