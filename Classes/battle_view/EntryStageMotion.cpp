/*
 * Prepares a non-looping motion with the character layer as its action node, and calls
 * setHide(true) on that layer just before the base class starts playing.
 */
#include "battle_view/EntryStageMotion.h"

#include "battle_view/BattleCharacterLayer.h"

void EntryStageMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(50, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    setActionNodeWithSequence(layer, nullptr);
}

void EntryStageMotion::play(engine::Node* node) {
    if (auto* layer = dynamic_cast<BattleCharacterLayer*>(getActionNode())) layer->setHide(true);
    BattleCharacterMotion::play(node);
}
