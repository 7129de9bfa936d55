/*
 * An added-effect icon that can also be set up directly from an abnormal effect.
 */
#pragma once

#include "battle_view/BattleAddedEffectIcon.h"

class BattleAbnormalEffect;

class BattleAbnormalIcon : public BattleAddedEffectIcon {
public:
    static BattleAbnormalIcon* create();
    void setupWithEffect(BattleAbnormalEffect* effect);
    using BattleAddedEffectIcon::setupWithEffect;
};
