/*
 * Jumps a character to a destination that each kind works out for itself. The setups hand their id
 * and default height to setupJump(), which asks the virtual destinationOf() and stores the
 * destination, duration and height. The jump action is built from those values only in play(), so
 * setup must come first.
 */
#include "battle_view/JumpToTargetMotion.h"

#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Jump.h"
#include "engine/skeleton/SkeletonNode.h"

using engine::Vec2;

void JumpToTargetMotion::setupJump(int id, float defaultHeight, BattleCharacterLayer* layer,
                                   BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(id, "attack.json", false);
    // The kind's own override runs here. Without a layer it is not asked at all, and the flag
    // stays false.
    hasDestination_ = layer && destinationOf(layer, target, data, destination_);
    actionDuration_ = numberOf(data, "ActionDuration", 0.5f);
    // The kind's height counts only when the data has no "JumpHeight".
    jumpHeight_ = numberOf(data, "JumpHeight", defaultHeight);
    BattleCharacterMotion::setup(layer, target, data);
    setFinishesOnMovement(true);
    // No jump is handed over yet, only the layer it is for; play() supplies the action.
    if (hasDestination_) setActionNodeWithSequence(layer, nullptr);
}

void JumpToTargetMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setupJump(32, 100, layer, target, data);
}

bool JumpToTargetMotion::destinationOf(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                       engine::RefDict* data, Vec2& destination) {
    if (!target) return false;
    // The offset of -100 on x is what leaves the character short of the target.
    destination = approach(layer, target, data, Vec2(-100, 0));
    return true;
}

void JumpToTargetMotion::play(engine::Node* node) {
    if (!node) return;
    if (engine::SkeletonNode* skeleton = replaceSkeletonNode(node)) {
        skeleton->setMix("jump-first", "jump-fly", 0.1f);
        skeleton->setMix("jump-fly", "jump-last", 0.1f);
        startAnimation("jump-first", false);
        queueAnimation("jump-fly", false);
        queueAnimation("jump-last", false);
    }
    // Without a destination or an action node the animations still play, but nothing moves.
    if (hasDestination_ && getActionNode()) {
        setActionNodeWithSequence(nullptr, engine::Jump::createTo(actionDuration_, destination_, jumpHeight_, 1));
        runMovement(false);
    }
    runSkeletonAction(false);
    afterPlayStarted(node);
}

void JumpToStageCenter::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setupJump(42, 50, layer, target, data);
}

bool JumpToStageCenter::destinationOf(BattleCharacterLayer*, BattleCharacterLayer*, engine::RefDict*,
                                      Vec2& destination) {
    // Needs neither target nor data, so this kind has a destination whenever there is a layer.
    destination = getStageCenter();
    return true;
}

void JumpToStageCenterWithCharactersY::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                             engine::RefDict* data) {
    setupJump(43, 50, layer, target, data);
}

bool JumpToStageCenterWithCharactersY::destinationOf(BattleCharacterLayer*, BattleCharacterLayer*, engine::RefDict*,
                                                     Vec2& destination) {
    destination = getStageCenter();
    // With the stage centre at y 160 the character lands at y 60.
    destination.y -= 100;
    return true;
}

void JumpToStageCenterWithTargetY::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                         engine::RefDict* data) {
    setupJump(44, 50, layer, target, data);
}

bool JumpToStageCenterWithTargetY::destinationOf(BattleCharacterLayer*, BattleCharacterLayer* target,
                                                 engine::RefDict*, Vec2& destination) {
    if (!target) return false;
    // Takes x from the stage and y from the target, so unlike the other centre kinds it has no
    // destination without a target.
    destination = Vec2(getStageCenter().x, target->getPosition().y);
    return true;
}
