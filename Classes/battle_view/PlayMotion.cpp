/*
 * Gives the motion id 1, then runs the shared setup.
 */
#include "battle_view/PlayMotion.h"

void PlayMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setID(1);
    BattleCharacterMotion::setup(layer, target, data);
}
