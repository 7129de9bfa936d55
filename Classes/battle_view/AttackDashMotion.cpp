/*
 * Sets up an attack whose animation and movement run side by side, the movement only when both
 * layer and target exist.
 */
#include "battle_view/AttackDashMotion.h"

#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Move.h"

void AttackDashMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(30, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    if (!layer || !target) return;
    const engine::Vec2 end = approach(layer, target, data, engine::Vec2(-100, 0));
    // The move is relative, so the approach point is turned into a difference from the layer's
    // position at setup.
    setActionNodeWithSequence(layer, engine::Move::createBy(1.0f, end - layer->getPosition()));
}
