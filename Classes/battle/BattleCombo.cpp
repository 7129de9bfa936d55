/*
 * Grows a count and gauge with each hit and drains the gauge and a lifetime as battle time passes,
 * dropping the count once that lifetime runs below zero.
 */
#include "battle/BattleCombo.h"

#include <algorithm>

#include "battle/BattleStageData.h"
#include "battle/BattleSystemServices.h"

void BattleCombo::setCount(int count) {
    count_ = count;
    countValue_ = engine::IntValue::create(count);
}

float BattleCombo::getDamageRateFromCount() const {
    if (count_ <= 0) return 100.0f;
    return 100.0f + static_cast<float>(count_) * 0.1f;
}

// A repeat on the last target adds one; a different target predicts 1, while
// countupAttackWithTargetNumber itself adds one whatever the target.
int BattleCombo::calcComboCountByAttack(int target) const {
    return target == beforeAttackTarget_ ? count_ + 1 : 1;
}

int BattleCombo::calcComboGaugeByAttack(int target) const {
    return target == beforeAttackTarget_ ? static_cast<int>(gauge_) + 50 : 10;
}

void BattleCombo::setup() {
    setAliveTime(0.0f);
    setGaugeMax(100.0f);
    setGauge(0.0f);
    setCount(0);
    setAddPer(0);
    setBeforeAttackTarget(0);
}

void BattleCombo::countupAttackWithTargetNumber(int target) {
    setCount(count_ + 1);
    setGauge(gauge_ + 10.0f);
    // Drained at twice the elapsed time, so 120 lasts 60 units without another hit.
    setAliveTime(120.0f);
    setBeforeAttackTarget(target);
    if (BattleStageData* stage = BattleSystemServices::current().getStageData()) {
        stage->setHitCountMax(std::max(stage->getHitCountMax(), count_));
    }
}

void BattleCombo::resetHit() {
    setAliveTime(0.0f);
    setCount(0);
    setGauge(0.0f);
}

void BattleCombo::updateAT(float elapsed) {
    float d = 2.0f * elapsed;
    setGauge(gauge_ - d);
    setAliveTime(aliveTime_ - d);
    // The count test avoids boxing a new zero every frame.
    if (aliveTime_ < 0.0f && count_ != 0) setCount(0);
}
