/*
 * Brings a character running in from outside the stage. setup() fixes the duration and stores the
 * layer; play() then places the layer beyond the edge and builds the move, so the layer is not
 * displaced before the motion really starts.
 */
#include "battle_view/BackPositionFromOutOfStageMotion.h"

#include "battle/BattleCharacter.h"
#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Move.h"

void BackPositionFromOutOfStageMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                             engine::RefDict* data) {
    setMotionKind(49, "attack.json", true);
    BattleCharacterMotion::setup(layer, target, data);
    setDuration(numberOf(data, "ActionDuration", 0.5f));
    setFinishesOnMovement(true);
    setActionNodeWithSequence(layer, nullptr);
}

void BackPositionFromOutOfStageMotion::play(engine::Node* node) {
    if (!node) return;
    auto* layer = dynamic_cast<BattleCharacterLayer*>(getActionNode());
    if (layer) {
        const engine::Vec2 home = layer->getDefaultPosition();
        // Unit numbers enter from the left; on a stage 640 wide the others start at x 740.
        const float x = BattleCharacter::isUnitNumber(getCharacterNumber()) ? -100.0f : getStageSize().width + 100.0f;
        // Starting at home's y keeps the run level.
        layer->setPosition(engine::Vec2(x, home.y));
        setActionNodeWithSequence(nullptr, engine::Move::createTo(getDuration(), home));
    }
    playAnimation(node, "dash", getLoop());
    afterPlayStarted(node);
}
