/*
 * Takes the candidates' side from the sign of the command's value, then settles a single target by
 * who executes: units follow the base rule, others the overridable targetsForAloneEnemies.
 */
#include "battle/BuffTargetPicker.h"

#include "battle/BattleCharacter.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"

using engine::RefArray;

RefArray* BuffTargetPicker::pickupPreTargets(BattleCharacter*, CharacterCommand* command) {
    // A value of 0 counts as raising; the command must not be null.
    return command->getValue() >= 0 ? enabledOwnSide() : enabledOtherSide();
}

RefArray* BuffTargetPicker::targetsForAlone(CharacterCommand* command, RefArray* candidates,
                                            BattleCharacter* chosen) {
    if (isUnitExecutor()) return BattleTargetPicker::targetsForAlone(command, candidates, chosen);
    return targetsForAloneEnemies(command, candidates, chosen);
}

RefArray* BuffTargetPicker::targetsForAloneEnemies(CharacterCommand*, RefArray* candidates,
                                                   BattleCharacter* chosen) {
    return chosenOrAnyOf(candidates, chosen);
}
