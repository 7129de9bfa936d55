#pragma once

#include "battle/BattleEnums.h"
#include "battle/BattleStatusEffect.h"

// A buff (value above 0) or debuff (below 0) of one stat.
class BattleBuffEffect : public BattleStatusEffect {
public:
    static BattleBuffEffect* create(BuffEffectType type);
    static BattleBuffEffect* create(engine::RefDict* restored);

    using BattleStatusEffect::init;
    bool init(BuffEffectType type) { return BattleStatusEffect::init(type); }
    BuffEffectType getType() const { return static_cast<BuffEffectType>(BattleStatusEffect::getType()); }
};
