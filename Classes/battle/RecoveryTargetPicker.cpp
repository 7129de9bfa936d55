/*
 * Draws healing candidates from the own side and leaves the single-target choice to the base
 * picker.
 */
#include "battle/RecoveryTargetPicker.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleLogics.h"
#include "engine/core/RefArray.h"

using engine::RefArray;

RefArray* RecoveryTargetPicker::pickupPreTargets(BattleCharacter*, CharacterCommand*) { return enabledOwnSide(); }

RefArray* RecoveryTargetPicker::targetsForAlone(CharacterCommand* command, RefArray* candidates,
                                                BattleCharacter* chosen) {
    // The base rule gets the list already sorted by HP rate, so that order steers its choice.
    return BattleTargetPicker::targetsForAlone(command, rules()->sortByHPRate(candidates), chosen);
}
