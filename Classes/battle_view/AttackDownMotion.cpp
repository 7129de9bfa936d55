/*
 * Sets up two dives that share an animation and an approach point and differ in length and roll.
 * Both give the kind first, then run the common setup, then set the action name and the finish
 * rule, and add a movement last.
 */
#include "battle_view/AttackDownMotion.h"

#include "battle/BattleCharacter.h"
#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Move.h"
#include "engine/action/Parallel.h"
#include "engine/action/Rotate.h"

using engine::Vec2;

void AttackDownMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(25, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    setActionName("attack-fly1");
    setFinishesOnMovement(true);
    // The finish rule is set before this return, so it also holds when there is no movement.
    if (!layer || !target) return;
    setActionNodeWithSequence(layer, engine::Move::createTo(0.3f, approach(layer, target, data, Vec2(-100, 0))));
}

void AttackDownRollingMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                    engine::RefDict* data) {
    setMotionKind(26, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    setActionName("attack-fly1");
    setFinishesOnMovement(true);
    if (!layer || !target) return;
    // The sign of the angle sets the direction of the roll.
    const float degrees = BattleCharacter::isUnitNumber(getCharacterNumber()) ? 360.0f : -360.0f;
    // Both actions start together; the roll takes 0.25 s of the 0.5 s move, so the second half is
    // flown upright.
    setActionNodeWithSequence(
        layer, engine::Parallel::create({engine::Move::createTo(0.5f, approach(layer, target, data, Vec2(-100, 0))),
                                         engine::Rotate::createBy(0.25f, degrees)}));
}
