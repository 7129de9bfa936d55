#pragma once

#include "battle/SaveDataSource.h"
#include "engine/core/RefObject.h"

// A timed modifier on one battle character: a buff or debuff of a stat, or an ailment.
// It stays enabled while it has turns or wait left.
class BattleStatusEffect : public engine::RefObject, public SaveDataSource {
public:
    static BattleStatusEffect* create(int type);
    // Type from "type", then the restored parameters (missing keys read 0).
    static BattleStatusEffect* create(engine::RefDict* restored);

    virtual bool init(int type);

    int getType() const { return type_; }
    virtual int getEffectiveTurn() const { return effectiveTurn_; }
    virtual float getEffectiveWait() const { return effectiveWait_; }
    // Buffs: percent by which the stat changes (below 0 a debuff); ailments: their strength.
    virtual int getEffectValue() const { return effectValue_; }
    // The command's chance or rate in percent, kept with the effect.
    virtual float getPercentage() const { return percentage_; }
    virtual bool isEnabled() const { return effectiveTurn_ > 0 || effectiveWait_ > 0.0f; }

    virtual void setEffectiveTurn(int turns);
    virtual void setEffectiveTurnZero() { effectiveTurn_ = 0; }
    virtual void countDownTurn();
    virtual void countUpTurn() { ++effectiveTurn_; }
    virtual void setEffectiveWait(float wait);
    virtual void setEffectiveWaitZero() { effectiveWait_ = 0.0f; }
    virtual void countDownWait(float amount);
    virtual void setEffectValue(int value) { effectValue_ = value; }
    virtual void setPercentage(float percentage) { percentage_ = percentage; }
    // No turns and no wait left.
    virtual void setInvalid();
    // Copies turns, wait, value and percentage of an effect of the same type; else nothing.
    virtual void replaceParameters(const BattleStatusEffect* other);
    virtual void setupByRestoreData(engine::RefDict* restored);

    SaveData* saveData() override;
    SaveData* saveDataFast() override;
    engine::RefDict* restoredLoadData(engine::RefDict* saved) override;
    engine::RefDict* restoredLoadDataFast(engine::RefDict* fast, engine::RefDict* full) override;

private:
    int type_ = 0;
    int effectiveTurn_ = 0;
    int effectValue_ = 0;
    float percentage_ = 0.0f;
    float effectiveWait_ = 0.0f;
};
