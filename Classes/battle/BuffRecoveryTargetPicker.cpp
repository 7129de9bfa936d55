/*
 * Offers enabledOwnSide() as candidates, whatever the executor and the command.
 */
#include "battle/BuffRecoveryTargetPicker.h"

#include "battle/BattleCharacter.h"
using engine::RefArray;

RefArray* BuffRecoveryTargetPicker::pickupPreTargets(BattleCharacter*, CharacterCommand*) {
    return enabledOwnSide();
}
