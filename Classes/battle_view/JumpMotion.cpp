/*
 * Sets up two jumps that differ only in motion id and skeleton file.
 */
#include "battle_view/JumpMotion.h"

#include "battle_view/BattleCharacterLayer.h"

void JumpMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(7, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void JumpATMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    // Calls the base setup directly, since JumpMotion's would set its own kind.
    setMotionKind(17, "base.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}
