/*
 * Two ways for a character to jump to its default position. Both are marked as finishing on the
 * movement, so the jump and not the skeleton animation sets their end. The step motion builds its
 * jump in setup() from where the layer stands then, and play() queues animations to match; the
 * entering motion stores just the layer in setup() and builds its jump when play() runs.
 */
#include "battle_view/BackPositionByStepMotion.h"

#include <cmath>

#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Jump.h"
#include "engine/skeleton/SkeletonNode.h"

void BackPositionByStepMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                     engine::RefDict* data) {
    setMotionKind(46, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    setFinishesOnMovement(true);
    if (!layer) return;
    const engine::Vec2 home = layer->getDefaultPosition();
    // Just the x distance counts: from x 250 to a home at 500 it is 250, so two hops in 0.4 s;
    // exactly 200 still gives one.
    steps_ = std::fabs(home.x - layer->getPosition().x) > 200 ? 2 : 1;
    setActionNodeWithSequence(layer, engine::Jump::createTo(static_cast<float>(steps_) * 0.2f, home, 20, steps_));
}

void BackPositionByStepMotion::play(engine::Node* node) {
    if (!node) return;
    if (engine::SkeletonNode* skeleton = replaceSkeletonNode(node)) {
        skeleton->setMix("jump-first", "jump-fly", 0.1f);
        skeleton->setMix("jump-fly", "jump-last", 0.1f);
        // One pair of animations per hop, so the figure lands as often as the jump touches down.
        for (int i = 0; i < steps_; ++i) {
            queueAnimation("jump-first", false);
            queueAnimation("jump-last", false);
        }
    }
    runMovement(false);
    runSkeletonAction(false);
    afterPlayStarted(node);
}

void EnterBattleMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(51, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    setFinishesOnMovement(true);
    setActionNodeWithSequence(layer, nullptr);
    setActionName("idling");
}

void EnterBattleMotion::play(engine::Node* node) {
    if (!node) return;
    // The layer stored by setup() is read back here; without it the animation plays with no jump.
    auto* layer = dynamic_cast<BattleCharacterLayer*>(getActionNode());
    if (layer) {
        engine::RefDict* data = getSetupData();
        layer->setHide(true);
        setActionNodeWithSequence(nullptr, engine::Jump::createTo(numberOf(data, "ActionDuration", 0.5f),
                                                                  layer->getDefaultPosition(),
                                                                  numberOf(data, "JumpHeight", 40), 1));
    }
    playAnimation(node, getActionName(), getLoop());
    afterPlayStarted(node);
}
