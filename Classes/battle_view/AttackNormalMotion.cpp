/*
 * Gives each in-place attack its kind number and animation file, then hands layer, target and data
 * to the common setup. No movement is added here, so nothing in these methods shifts the
 * character. The kind is set before the common setup in each of them, and that order should be
 * kept when a motion is added.
 */
#include "battle_view/AttackNormalMotion.h"

#include "battle_view/BattleCharacterLayer.h"

void AttackNormalMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(19, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void AttackNormal2Motion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(20, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void AttackNormal3Motion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(21, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void AttackFastMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(22, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void AttackStepMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(23, "attack.json", false);
    // Calls the common base directly and passes over the parent AttackNormalMotion, whose setup
    // would replace kind 23 with 19.
    BattleCharacterMotion::setup(layer, target, data);
}

void MagicNormalMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    // The pose comes from base.json, while the other motions here use attack.json.
    setMotionKind(27, "base.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void AttackComboMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(28, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void AttackUpperMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    // The false marks the animation as not looping, which lets a motion that ends with its
    // animation come to an end.
    setMotionKind(29, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}
