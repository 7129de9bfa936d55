/*
 * Fades a character's skeleton out during its take-off animation.
 */
#include "battle_view/JumpUpAndFadeOutMotion.h"

#include "engine/action/Fade.h"

void JumpUpAndFadeOutMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target,
                                   engine::RefDict* data) {
    setMotionKind(39, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
    setActionName("jump-first");
    // The fade is given to the skeleton; no movement is set up for the layer.
    setSkeletonAction(engine::Fade::createOut(numberOf(data, "ActionDuration", 0.2f)));
}
