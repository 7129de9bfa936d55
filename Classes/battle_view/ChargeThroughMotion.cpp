/*
 * Sets up two charges that share a pose and differ in where the run ends. Each names its kind and
 * animation file, runs the base setup, then adds a fade for the skeleton and a move for the layer.
 * A null layer or target drops only the move.
 */
#include "battle_view/ChargeThroughMotion.h"

#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Fade.h"
#include "engine/action/Move.h"
#include "engine/action/Sequence.h"

void ChargeThroughMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(34, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    setActionName("attack3");
    const float d = numberOf(data, "ActionDuration", 0.2f);
    // Fade-out and move share d, so the character vanishes just as it arrives.
    setSkeletonAction(engine::Sequence::create({engine::Fade::createOut(d), engine::Fade::createIn(0.1f)}));
    if (!layer || !target) return;
    setActionNodeWithSequence(layer, engine::Move::createTo(d, approach(layer, target, data, engine::Vec2(100, 0))));
}

void ChargeThroughToOutOfStageMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                            engine::RefDict* data) {
    setMotionKind(35, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    setActionName("attack3");
    const float d = numberOf(data, "ActionDuration", 0.4f);
    setSkeletonAction(engine::Fade::createOut(d));
    if (!layer || !target) return;
    const engine::Vec2 from = layer->getPosition();
    // From (100, 200) at a target on (200, 200), the run ends at (400, 200).
    setActionNodeWithSequence(layer, engine::Move::createTo(d, from + (target->getPosition() - from) * 3.0f));
}
