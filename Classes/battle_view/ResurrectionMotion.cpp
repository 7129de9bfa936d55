/*
 * Plays the motion of kind 9 and reports its end to the layer manager.
 */
#include "battle_view/ResurrectionMotion.h"

#include "battle/BattleLayerManager.h"

void ResurrectionMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(9, "base.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void ResurrectionMotion::finish() {
    BattleCharacterMotion::finish();
    // Reported only after the base finish has run; without a manager nothing is sent.
    if (BattleLayerManager* manager = layerManager()) manager->receiveMotionFinishFromResurrection();
}
