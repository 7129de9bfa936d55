/*
 * The two poses differ only in the number handed to setMotionKind, 10 for up and 11 for down,
 * before the shared setup runs.
 */
#include "battle_view/PowerUpMotion.h"

#include "battle_view/BattleCharacterLayer.h"

void PowerUpMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(10, "base.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void PowerDownMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(11, "base.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}
