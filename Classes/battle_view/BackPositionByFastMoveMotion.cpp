/*
 * Slides the character home while its skeleton fades in. Unlike the dash home, the path is fixed
 * at setup, from the layer's position at that time, and play only starts the animation.
 */
#include "battle_view/BackPositionByFastMoveMotion.h"

#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Fade.h"
#include "engine/action/Move.h"
#include "engine/action/Sequence.h"

void BackPositionByFastMoveMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                         engine::RefDict* data) {
    setMotionKind(48, "attack.json", true);
    // Set before the common setup, so that the data can still override it.
    setWaitFinish(false);
    BattleCharacterMotion::setup(layer, target, data);
    setFinishesOnMovement(true);
    if (!layer) return;
    // Registers the layer first; the overload called below passes null for it and supplies only
    // the action.
    setActionNodeWithSequence(layer, nullptr);
    const engine::Vec2 start = layer->getPosition();
    const engine::Vec2 end = layer->getDefaultPosition();
    const float duration = dashDurationOf(data, start, end);
    setup(start, end, duration);
}

void BackPositionByFastMoveMotion::setup(const engine::Vec2& start, const engine::Vec2& end, float duration) {
    start_ = start;
    end_ = end;
    actionDuration_ = duration;
    setActionNodeWithSequence(nullptr, engine::Move::createTo(duration, end));
    // The zero-length fade hides the skeleton first, so the fade-in starts from nothing; it lasts
    // as long as the move, and both end together.
    setSkeletonAction(engine::Sequence::create({engine::Fade::createTo(0, 0), engine::Fade::createIn(duration)}));
}

void BackPositionByFastMoveMotion::play(engine::Node* node) {
    if (!node) return;
    playAnimation(node, "idling", getLoop());
    afterPlayStarted(node);
}
