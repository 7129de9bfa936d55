/*
 * Brings a character in with a landing animation while its skeleton fades in. The three setups
 * differ in motion id and in where they place the layer first; all of them end in setupFadeIn().
 */
#include "battle_view/JumpDownAndFadeInMotion.h"

#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/Fade.h"
#include "engine/action/Sequence.h"

void JumpDownAndFadeInMotion::setupFadeIn(int id, BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                          engine::RefDict* data) {
    setMotionKind(id, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    setActionName("jump-last");
    // The zero-length fade makes the skeleton transparent first, so the fade in starts from
    // nothing whatever its opacity was.
    setSkeletonAction(engine::Sequence::create(
        {engine::Fade::createTo(0, 0), engine::Fade::createIn(numberOf(data, "ActionDuration", 0.2f))}));
}

void JumpDownAndFadeInMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                    engine::RefDict* data) {
    setupFadeIn(40, layer, target, data);
}

void JumpDownFadeToTarget::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    // The layer is placed at once, with no move action. Without a target it stays where it is and
    // only fades in.
    if (layer && target) layer->setPosition(approach(layer, target, data, engine::Vec2(-100, 0)));
    setupFadeIn(41, layer, target, data);
}

void BackPositionByJumpDownFadeMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                             engine::RefDict* data) {
    if (layer) layer->setPosition(layer->getDefaultPosition());
    setupFadeIn(47, layer, target, data);
}
