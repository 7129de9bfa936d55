/*
 * Sends a character through the air to a point near its target and keeps it there for a time.
 * Setup builds the movement as a jump followed by a delay, and play() starts it next to the
 * skeleton animations.
 */
#include "battle_view/JumpToTargetAndWaitMotion.h"

#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Delay.h"
#include "engine/action/Jump.h"
#include "engine/action/Sequence.h"
#include "engine/skeleton/SkeletonNode.h"

void JumpToTargetAndWaitMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                      engine::RefDict* data) {
    setMotionKind(33, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    setFinishesOnMovement(true);
    // The motion kind is set even without a layer or target; only the movement is left out.
    if (!layer || !target) return;
    engine::Vec2 destination = approach(layer, target, data, engine::Vec2(-200, 0));
    // Raised after approach() has answered, so the jump ends above the point it gave.
    destination.y += 120;
    setActionNodeWithSequence(
        layer, engine::Sequence::create({engine::Jump::createTo(numberOf(data, "ActionDuration", 0.5f), destination,
                                                                numberOf(data, "JumpHeight", 120), 1),
                                         engine::Delay::create(numberOf(data, "Duration", 0))}));
}

void JumpToTargetAndWaitMotion::play(engine::Node* node) {
    if (!node) return;
    if (engine::SkeletonNode* skeleton = replaceSkeletonNode(node)) {
        // No "jump-last" is queued, as the character does not land here.
        skeleton->setMix("jump-first", "jump-fly", 0.1f);
        startAnimation("jump-first", false);
        queueAnimation("jump-fly", false);
    }
    runMovement(false);
    runSkeletonAction(false);
    afterPlayStarted(node);
}
