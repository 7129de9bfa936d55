/*
 * Cures look to the own side, and a single target is sought first in the mark, then among the
 * ailing.
 */
#include "battle/StatusRecoveryTargetPicker.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"

using engine::RefArray;

RefArray* StatusRecoveryTargetPicker::pickupPreTargets(BattleCharacter*, CharacterCommand*) {
    return enabledOwnSide();
}

RefArray* StatusRecoveryTargetPicker::targetsForAlone(CharacterCommand* command, RefArray* candidates,
                                                      BattleCharacter* chosen) {
    // With an exe count of 0 the mark is ignored and the random pick decides.
    if (command->getExeCount() > 0 && chosen) return listOf(chosen);
    RefArray* ailing = BattleDataManager::restrictToAbnormalStatus(candidates);
    // A null or empty ailing list falls back to all candidates.
    return listOf(anyOf(ailing && !ailing->empty() ? ailing : candidates));
}
