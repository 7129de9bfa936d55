/*
 * Both setups follow one order: record the motion number and looping base.json, run the base
 * setup, then make the layer the action node with a null sequence, so no movement is attached.
 */
#include "battle_view/DashMotion.h"

#include "battle_view/BattleCharacterLayer.h"

void DashMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(6, "base.json", true);
    BattleCharacterMotion::setup(layer, target, data);
    setActionNodeWithSequence(layer, nullptr);
}

void DashATMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(16, "base.json", true);
    BattleCharacterMotion::setup(layer, target, data);
    setActionNodeWithSequence(layer, nullptr);
}
