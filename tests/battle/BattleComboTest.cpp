/*
 * Checks the combo counter and the drop ledger through their public calls. Hits counted against a
 * target number raise the count, the gauge, the damage rate and the stage's highest-count record,
 * while updateAT() drains the time and in the end drops the count. Three tests make their own
 * combo with create() and prepare it with setup(); the record test takes the data manager's combo
 * and reads that manager's stage data next to it. The ledger test shares nothing with the combo.
 */
#include <gtest/gtest.h>

#include "battle/BattleCombo.h"
#include "battle/BattleDropItem.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "battle/BattleDataManager.h"
#include "support/EngineTest.h"

namespace {

using Combo = EngineTest;

TEST_F(Combo, UnsetComboAnswersNeutralValues) {
    BattleCombo* combo = BattleCombo::create();
    EXPECT_EQ(combo->getCount(), 0);
    EXPECT_EQ(combo->getGauge(), 0.0f);
    EXPECT_EQ(combo->getGaugeMax(), 100.0f);
    EXPECT_EQ(combo->getAliveTime(), 0.0f);
    EXPECT_EQ(combo->getDamageRateFromCount(), 100.0f);
    combo->setup();
    EXPECT_EQ(combo->getDamageRateFromCount(), 100.0f);
}

TEST_F(Combo, HitsRaiseTheBonusAndTheStageRecord) {
    BattleStageData* stage = BattleSystem::sharedSystem()->getDataManager()->getStageData();
    BattleCombo* combo = BattleSystem::sharedSystem()->getDataManager()->getComboData();
    combo->setup();
    for (int i = 0; i < 10; ++i) combo->countupAttackWithTargetNumber(7);
    EXPECT_EQ(combo->getCount(), 10);
    // The rate fits 100 plus a tenth of the count: 10 hits give 101, and 100 hits give 110 further
    // down.
    EXPECT_FLOAT_EQ(combo->getDamageRateFromCount(), 101.0f);
    EXPECT_EQ(stage->getHitCountMax(), 10);
    combo->resetHit();
    combo->countupAttackWithTargetNumber(8);
    EXPECT_EQ(stage->getHitCountMax(), 10);  // the stage keeps the highest
    // One hit on target 8 came before this loop, so 99 more bring the count to 100 and lift the
    // record past 10.
    for (int i = 0; i < 99; ++i) combo->countupAttackWithTargetNumber(8);
    EXPECT_FLOAT_EQ(combo->getDamageRateFromCount(), 110.0f);
    EXPECT_EQ(stage->getHitCountMax(), 100);
}

TEST_F(Combo, CountSurvivesUntilAliveTimeFallsBelowZero) {
    BattleCombo* combo = BattleCombo::create();
    combo->setup();
    for (int i = 0; i < 3; ++i) combo->countupAttackWithTargetNumber(9);
    EXPECT_EQ(combo->getCount(), 3);
    EXPECT_EQ(combo->getGauge(), 30.0f);
    EXPECT_EQ(combo->getAliveTime(), 120.0f);
    engine::IntValue* boxed = combo->getCountValue();
    for (int i = 0; i < 4; ++i) combo->updateAT(15.0f);  // 2 x 60 = 120
    EXPECT_EQ(combo->getAliveTime(), 0.0f);
    EXPECT_EQ(combo->getCount(), 3);
    EXPECT_EQ(combo->getCountValue(), boxed);  // unchanged count keeps its object
    combo->updateAT(0.5f);
    EXPECT_EQ(combo->getCount(), 0);
    EXPECT_NE(combo->getCountValue(), boxed);
    EXPECT_EQ(combo->getAliveTime(), -1.0f);  // not clamped
    // The gauge drains with the alive time and by the same amount: 30 - 121 = -91.
    EXPECT_EQ(combo->getGauge(), -91.0f);
}

TEST_F(Combo, PredictionsFollowTheLastTarget) {
    BattleCombo* combo = BattleCombo::create();
    combo->setup();
    combo->countupAttackWithTargetNumber(7);
    combo->setGauge(12.7f);
    EXPECT_EQ(combo->calcComboCountByAttack(7), 2);
    EXPECT_EQ(combo->calcComboCountByAttack(8), 1);
    // 12.7 plus 50 is 62.7, and the fraction is dropped.
    EXPECT_EQ(combo->calcComboGaugeByAttack(7), 62);
    EXPECT_EQ(combo->calcComboGaugeByAttack(8), 10);
}

TEST_F(Combo, LedgerStoresCountAfterDropperAndSumsByCollector) {
    BattleDropItem* ledger = BattleDropItem::create();
    ledger->addDropData(2, 5, 8, 1);
    ledger->addDropData(1, 3, 8, 3);
    ledger->addDropData(1, 2, 9, 3);
    ledger->addDropData(1, 4, 9, 1);
    const BattleDropItem::_dropData& first = ledger->getDropData().front();
    EXPECT_EQ(first.type, 2);
    EXPECT_EQ(first.dropper, 8);
    EXPECT_EQ(first.count, 5);
    EXPECT_EQ(first.collector, 1);
    // The collector comes first and the type second, against the order in the method's name:
    // collector 3 took 3 + 2 items of type 1.
    EXPECT_EQ(ledger->getTotalCountWithTypeAndCollectorNumber(3, 1), 5);
    EXPECT_EQ(ledger->getTotalCountWithTypeAndCollectorNumber(1, 3), 0);  // collector 1, type 3
    EXPECT_EQ(ledger->getDropDataByDropperNumber(9).size(), 2u);
    EXPECT_EQ(ledger->getDropDataByCollectorNumber(1).size(), 2u);
    ledger->clear();
    EXPECT_TRUE(ledger->getDropData().empty());
}

}  // namespace
