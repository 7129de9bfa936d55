/*
 * Sets up two victory motions from the same attack file under kinds 12 and 13, each set before the
 * base set-up runs. The clear pose replaces play to queue a loop behind its first animation.
 */
#include "battle_view/WinMotion.h"

void WinMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(12, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void ClearWinMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(13, "attack.json", false);
    BattleCharacterMotion::setup(layer, target, data);
}

void ClearWinMotion::play(engine::Node* node) {
    if (!node) return;
    playAnimation(node, getActionName(), getLoop());
    queueAnimation("win-loop", true);
    afterPlayStarted(node);
}
