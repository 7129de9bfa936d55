/*
 * Runs the character back to its default position. Setup only ties the motion to the layer; the
 * path and its duration are worked out in play, from where the layer stands at that moment.
 */
#include "battle_view/BackPositionByDashMotion.h"

#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Move.h"
#include "engine/action/Place.h"
#include "engine/action/Sequence.h"

void BackPositionByDashMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                     engine::RefDict* data) {
    setMotionKind(45, "attack.json", true);
    BattleCharacterMotion::setup(layer, target, data);
    setFinishesOnMovement(true);
    // No action yet: the layer is registered here so that play can fetch it with getActionNode.
    setActionNodeWithSequence(layer, nullptr);
}

void BackPositionByDashMotion::play(engine::Node* node) {
    auto* layer = dynamic_cast<BattleCharacterLayer*>(getActionNode());
    // Without a layer there is no movement to end the motion, so it finishes at once.
    if (!layer) {
        finish();
        return;
    }
    if (!node) return;
    const engine::Vec2 start = layer->getPosition();
    const engine::Vec2 end = layer->getDefaultPosition();
    engine::RefDict* data = getSetupData();
    const float duration = dashDurationOf(data, start, end);
    // Place pins the layer to the start the duration was computed from.
    setActionNodeWithSequence(nullptr, engine::Sequence::create({engine::Place::create(start),
                                                                  engine::Move::createTo(duration, end)}));
    playAnimation(node, "dash", getLoop());
    reverseX();
    afterPlayStarted(node);
}
