/*
 * Settles a single target by who acts: a unit follows the base picker's rule, an enemy goes
 * through targetsForAloneEnemies, which a subclass can override.
 */
#include "battle/SpecialTargetPicker.h"

#include "battle/BattleCharacter.h"
#include "engine/core/RefArray.h"

using engine::RefArray;

RefArray* SpecialTargetPicker::targetsForAlone(CharacterCommand* command, RefArray* candidates,
                                               BattleCharacter* chosen) {
    if (isUnitExecutor()) return BattleTargetPicker::targetsForAlone(command, candidates, chosen);
    return targetsForAloneEnemies(command, candidates, chosen);
}

RefArray* SpecialTargetPicker::targetsForAloneEnemies(CharacterCommand*, RefArray* candidates,
                                                      BattleCharacter* chosen) {
    // The command plays no part here; without a mark the pick is random.
    return chosenOrAnyOf(candidates, chosen);
}
