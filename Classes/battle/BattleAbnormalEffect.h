#pragma once

#include "battle/BattleEnums.h"
#include "battle/BattleStatusEffect.h"

// An ailment; it lasts by turns only once a character carries it.
class BattleAbnormalEffect : public BattleStatusEffect {
public:
    static BattleAbnormalEffect* create(AbnormalEffectType type);
    static BattleAbnormalEffect* create(engine::RefDict* restored);

    using BattleStatusEffect::init;
    bool init(AbnormalEffectType type) { return BattleStatusEffect::init(type); }
    AbnormalEffectType getType() const {
        return static_cast<AbnormalEffectType>(BattleStatusEffect::getType());
    }
};
