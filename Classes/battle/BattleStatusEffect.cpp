/*
 * Builds, ages, saves and restores the timed effects a battle character carries. A new effect
 * starts with all its parameters at 0 and gets them from setters, from another effect of its type,
 * or from a saved dictionary. The saved keys are the same in saveData, restoredLoadData and
 * setupByRestoreData, so a key changed in one has to change in all three.
 */
#include "battle/BattleStatusEffect.h"

#include "app/data/SaveData.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleRecordFields.h"
#include "engine/core/RefDict.h"

using engine::RefDict;
using F = BattleRecordFields;

namespace {

const char* const kSaveFileName = "sv_buff_effects.plist";

template <class T, class Type>
T* createFromRestored(RefDict* restored) {
    // The saved values go in after creation, because init sets each parameter back to 0.
    T* effect = engine::createWith<T>(static_cast<Type>(F::intOf(restored, "type")));
    if (effect) effect->setupByRestoreData(restored);
    return effect;
}

}  // namespace

BattleStatusEffect* BattleStatusEffect::create(int type) { return engine::createWith<BattleStatusEffect>(type); }

BattleStatusEffect* BattleStatusEffect::create(RefDict* restored) {
    return createFromRestored<BattleStatusEffect, int>(restored);
}

BattleBuffEffect* BattleBuffEffect::create(BuffEffectType type) { return engine::createWith<BattleBuffEffect>(type); }

BattleBuffEffect* BattleBuffEffect::create(RefDict* restored) {
    return createFromRestored<BattleBuffEffect, BuffEffectType>(restored);
}

BattleAbnormalEffect* BattleAbnormalEffect::create(AbnormalEffectType type) {
    return engine::createWith<BattleAbnormalEffect>(type);
}

BattleAbnormalEffect* BattleAbnormalEffect::create(RefDict* restored) {
    return createFromRestored<BattleAbnormalEffect, AbnormalEffectType>(restored);
}

bool BattleStatusEffect::init(int type) {
    type_ = type;
    effectiveTurn_ = 0;
    effectValue_ = 0;
    percentage_ = 0.0f;
    effectiveWait_ = 0.0f;
    return true;
}

// Negative turns are stored as 0, so -1 simply means expired.
void BattleStatusEffect::setEffectiveTurn(int turns) { effectiveTurn_ = turns < 0 ? 0 : turns; }

void BattleStatusEffect::countDownTurn() {
    if (effectiveTurn_ > 0) --effectiveTurn_;
}

void BattleStatusEffect::setEffectiveWait(float wait) { effectiveWait_ = wait < 0.0f ? 0.0f : wait; }

// Goes through the setter for its lower bound: a wait of 0.5 counted down by 2.0 ends at 0, not at
// -1.5.
void BattleStatusEffect::countDownWait(float amount) { setEffectiveWait(effectiveWait_ - amount); }

void BattleStatusEffect::setInvalid() {
    effectiveTurn_ = 0;
    effectiveWait_ = 0.0f;
}

void BattleStatusEffect::replaceParameters(const BattleStatusEffect* other) {
    // An effect of another type, or null, leaves this one unchanged.
    if (!other || other->type_ != type_) return;
    effectiveTurn_ = other->effectiveTurn_;
    effectiveWait_ = other->effectiveWait_;
    effectValue_ = other->effectValue_;
    percentage_ = other->percentage_;
}

// The type is not read here, as creation has already set it. Turns and wait pass through the
// setters, so a negative saved value becomes 0.
void BattleStatusEffect::setupByRestoreData(RefDict* restored) {
    setEffectiveTurn(F::intOf(restored, "effective_turn"));
    effectValue_ = F::intOf(restored, "effect_value");
    setEffectiveWait(F::floatOf(restored, "effective_wait"));
    percentage_ = F::floatOf(restored, "effect_percentage");
}

SaveData* BattleStatusEffect::saveData() {
    RefDict* d = RefDict::create();
    F::putInt(d, "type", type_);
    F::putInt(d, "effective_turn", effectiveTurn_);
    F::putFloat(d, "effective_wait", effectiveWait_);
    F::putInt(d, "effect_value", effectValue_);
    F::putFloat(d, "effect_percentage", percentage_);
    return F::makeSave(kSaveFileName, d);
}

// The record is small enough to have one form: the quick save holds the same keys as the full one.
SaveData* BattleStatusEffect::saveDataFast() { return saveData(); }

RefDict* BattleStatusEffect::restoredLoadData(RefDict* saved) {
    RefDict* d = RefDict::create();
    F::typeInt(d, saved, "type");
    F::typeInt(d, saved, "effective_turn");
    F::typeInt(d, saved, "effect_value");
    F::typeFloat(d, saved, "effective_wait");
    F::typeFloat(d, saved, "effect_percentage");
    return d;
}

// The first dictionary is ignored and the second is handed back as it came, without a copy.
RefDict* BattleStatusEffect::restoredLoadDataFast(RefDict*, RefDict* full) { return full; }
