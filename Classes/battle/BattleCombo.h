#pragma once

#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"
#include "engine/core/Values.h"

namespace engine {
class RefDict;
}

// The party's combo: a hit count that grows while hits follow each other and decays away
// with battle time, a gauge, and the damage bonus the count gives to every damage and
// recovery formula. Owned by the data store for the whole battle. Main thread.
class BattleCombo : public engine::RefObject {
public:
    static BattleCombo* create() { return engine::createWith<BattleCombo>(); }
    virtual bool init() { return true; }

    // --- Values (0 until set; the gauge maximum 100)
    virtual float getAliveTime() const { return aliveTime_; }
    virtual void setAliveTime(float seconds) { aliveTime_ = seconds; }
    virtual float getGaugeMax() const { return gaugeMax_; }
    virtual void setGaugeMax(float value) { gaugeMax_ = value; }
    virtual float getGauge() const { return gauge_; }
    virtual void setGauge(float value) { gauge_ = value; }
    virtual int getCount() const { return count_; }
    virtual void setCount(int count);
    virtual int getAddPer() const { return addPer_; }
    virtual void setAddPer(int percent) { addPer_ = percent; }
    virtual int getBeforeAttackTarget() const { return beforeAttackTarget_; }
    virtual void setBeforeAttackTarget(int number) { beforeAttackTarget_ = number; }
    // The count boxed; a new object on every change, so a display can tell a change by
    // identity. Null until the count is first set.
    engine::IntValue* getCountValue() const { return countValue_.get(); }

    // 100 + count x 0.1 (percent) while the count is above 0, else 100.
    float getDamageRateFromCount() const;
    // Predictions the battle flow does not call.
    int calcComboCountByAttack(int target) const;
    int calcComboGaugeByAttack(int target) const;

    // --- Commands
    virtual void setup();
    // The stored data is not read: a combo never survives a suspend.
    void setupWithData(engine::RefDict*) { setup(); }
    // One more hit: count + 1, gauge + 10, alive 120; the stage keeps the highest count.
    void countupAttackWithTargetNumber(int target);
    virtual void resetHit();
    // Decay by the clock's elapsed active time of the frame; the count drops once alive
    // time is below 0 (gauge and alive time stay negative until the next hit).
    virtual void updateAT(float elapsed);

private:
    float aliveTime_ = 0.0f;
    float gaugeMax_ = 100.0f;
    float gauge_ = 0.0f;
    int count_ = 0;
    int addPer_ = 0;
    int beforeAttackTarget_ = 0;
    engine::RefPtr<engine::IntValue> countValue_;
};
