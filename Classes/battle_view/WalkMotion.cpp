/*
 * Both walk motions play base.json and differ only in kind number, which is set before the shared
 * setup runs.
 */
#include "battle_view/WalkMotion.h"

#include "battle_view/BattleCharacterLayer.h"

void WalkMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(5, "base.json", true);
    BattleCharacterMotion::setup(layer, target, data);
}

void WalkATMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(15, "base.json", true);
    BattleCharacterMotion::setup(layer, target, data);
}
