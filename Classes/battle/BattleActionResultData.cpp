/*
 * Totals a command's damage entries per kind and side, and keeps the effects and drops that go
 * with them. Totals are computed from the entry list on each call, so there is no cached sum to
 * refresh. Effects sit in maps keyed by type, which hold the references.
 */
#include "battle/BattleActionResultData.h"

#include "app/data/NumberText.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleResultDropItemData.h"

BattleActionResultData::~BattleActionResultData() {
    damages_.clear();
    releaseBuffEffects();
    releaseAddedAbnormals();
}

int BattleActionResultData::getTotalDamageValueByType(int kind, int side) const {
    // Summed in 64 bits and saturated: hits of extreme damage must not wrap to a heal.
    int64_t total = 0;
    for (const DamageData& d : damages_) {
        if (d.kind == kind && d.side == side) total += d.value;
    }
    return NumberText::saturateToInt(total);
}

BattleActionResultData::DamageData BattleActionResultData::createTotalDamageDataByType(int side) const {
    int s = side == TARGET_TYPE_TARGET ? TARGET_TYPE_TARGET : TARGET_TYPE_EXECUTOR;
    // The order is the display priority, and a kind whose sum is zero or negative is passed over.
    for (int kind : {TYPE_DAMAGE, TYPE_RECOVERY, TYPE_DAMAGE_MP, TYPE_RECOVERY_MP}) {
        int total = getTotalDamageValueByType(kind, s);
        if (total > 0) return {kind, total, side};
    }
    // The caller's side is returned unchanged: side 7 is summed as the executor but comes back as
    // 7.
    return {0, 0, side};
}

void BattleActionResultData::addBuffEffect(BattleBuffEffect* effect) {
    if (effect) addedBuffs_[effect->getType()] = effect;
}

void BattleActionResultData::addAbnormalEffect(BattleAbnormalEffect* effect) {
    if (effect) addedAbnormals_[effect->getType()] = effect;
}

// The copy holds plain pointers, valid while this object or another owner keeps the effects.
std::map<int, BattleBuffEffect*> BattleActionResultData::getAddedBuffs() const {
    std::map<int, BattleBuffEffect*> copy;
    for (const auto& entry : addedBuffs_) copy[entry.first] = entry.second.get();
    return copy;
}

std::map<int, BattleAbnormalEffect*> BattleActionResultData::getAddedAbnormals() const {
    std::map<int, BattleAbnormalEffect*> copy;
    for (const auto& entry : addedAbnormals_) copy[entry.first] = entry.second.get();
    return copy;
}

void BattleActionResultData::setDropItemForHp(BattleResultDropItemData* record) { dropForHp_ = record; }

void BattleActionResultData::setDropItemForMp(BattleResultDropItemData* record) { dropForMp_ = record; }
