/*
 * Fills an added-effect icon from an abnormal effect, choosing the picture by the effect's type.
 */
#include "battle_view/BattleAbnormalIcon.h"

#include "battle/BattleAbnormalEffect.h"

BattleAbnormalIcon* BattleAbnormalIcon::create() { return engine::createWith<BattleAbnormalIcon>(); }

void BattleAbnormalIcon::setupWithEffect(BattleAbnormalEffect* effect) {
    if (!effect) return;
    BattleAddedEffectIcon::setupWithEffect(effect);
    // Set after the base setup, so the values here have the last word.
    category_ = CATEGORY_ABNORMAL;
    effectType_ = effect->getType();
    updateTexture(getIconFileNameForAbnormalType(effectType_));
}
