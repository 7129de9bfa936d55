/*
 * Adds the buff category, the type and the matching picture to the base icon's set-up.
 */
#include "battle_view/BattleBuffIcon.h"

#include "battle/BattleBuffEffect.h"

BattleBuffIcon* BattleBuffIcon::create() { return engine::createWith<BattleBuffIcon>(); }

void BattleBuffIcon::setupWithEffect(BattleBuffEffect* effect) {
    if (!effect) return;
    BattleAddedEffectIcon::setupWithEffect(effect);
    category_ = CATEGORY_BUFF;
    effectType_ = effect->getType();
    // Chosen after the base set-up; a value of 0 takes the down icon.
    updateTexture(effectValue_ > 0 ? getIconFileNameForUpBuffType(effectType_)
                                   : getIconFileNameForDownBuffType(effectType_));
}
