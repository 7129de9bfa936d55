/*
 * Declares the added-effect icon for buffs, whose picture depends on type and sign.
 */
#pragma once

#include "battle_view/BattleAddedEffectIcon.h"

class BattleBuffEffect;

class BattleBuffIcon : public BattleAddedEffectIcon {
public:
    static BattleBuffIcon* create();
    void setupWithEffect(BattleBuffEffect* effect);
    using BattleAddedEffectIcon::setupWithEffect;
};
