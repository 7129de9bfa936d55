/*
 * Turns a run toward a target into a start, an end and a duration, builds a movement sequence from
 * them, and loops the "dash" animation while it plays.
 */
#include "battle_view/DashToTargetMotion.h"

#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Move.h"
#include "engine/action/Place.h"
#include "engine/action/Sequence.h"

using engine::Vec2;

void DashToTargetMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(31, "attack.json", true);
    BattleCharacterMotion::setup(layer, target, data);
    setFinishesOnMovement(true);
    // Without both layers there is no position to start from or approach, so the points and
    // duration keep their zero defaults.
    if (!layer || !target) return;
    setActionNodeWithSequence(layer, nullptr);
    const Vec2 start = layer->getPosition();
    const Vec2 end = approach(layer, target, data, Vec2(-100, 0));
    const float duration = dashDurationOf(data, start, end);
    setup(start, end, duration);
}

void DashToTargetMotion::setup(const Vec2& start, const Vec2& end, float duration) {
    start_ = start;
    end_ = end;
    actionDuration_ = duration;
    // Placing comes first, so the run begins at start even if the node has moved since setup.
    setActionNodeWithSequence(nullptr, engine::Sequence::create({engine::Place::create(start),
                                                                  engine::Move::createTo(duration, end)}));
}

void DashToTargetMotion::play(engine::Node* node) {
    if (!node) return;
    playAnimation(node, "dash", getLoop());
    afterPlayStarted(node);
}
