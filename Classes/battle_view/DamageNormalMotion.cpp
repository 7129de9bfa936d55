/*
 * Plays the hit pose while pushing the struck character sideways by a random distance.
 */
#include "battle_view/DamageNormalMotion.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleRandom.h"
#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Move.h"

void DamageNormalMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(52, "damage.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    const float r = BattleRandom::shared().uniform();
    float x = 10.0f + 10.0f * r;
    // Unit numbers are pushed left and others right: a draw of 0.5 gives x = -15 for a unit and 15
    // otherwise.
    if (BattleCharacter::isUnitNumber(getCharacterNumber())) x = -x;
    knockBack_ = engine::Vec2(x, 0);
    setActionNodeWithSequence(layer, engine::Move::createBy(0.3f, knockBack_));
}
