/*
 * Each setup picks its motion number, 8 or 18, from base.json with looping off, then leaves the
 * rest to the base setup.
 */
#include "battle_view/DeadMotion.h"

#include "battle_view/BattleCharacterLayer.h"

void DeadMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(8, "base.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void DeadATMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(18, "base.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}
