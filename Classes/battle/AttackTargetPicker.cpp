/*
 * Chooses whom an attack hits. A unit executor is served by the base picker, which receives the
 * chosen character; any other executor goes to the enemy variants, which ignore that choice and
 * pick from the candidates with rates the rules object supplies.
 */
#include "battle/AttackTargetPicker.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleLogics.h"
#include "battle/BattleSystem.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"

using engine::RefArray;

RefArray* AttackTargetPicker::targetsForAlone(CharacterCommand* command, RefArray* candidates,
                                              BattleCharacter* chosen) {
    if (isUnitExecutor()) return BattleTargetPicker::targetsForAlone(command, candidates, chosen);
    return targetsForAloneEnemies(command, candidates, chosen);
}

RefArray* AttackTargetPicker::targetsForMulti(CharacterCommand* command, RefArray* candidates,
                                              BattleCharacter* chosen) {
    if (isUnitExecutor()) return BattleTargetPicker::targetsForMulti(command, candidates, chosen);
    return targetsForMultiEnemies(command, candidates, chosen);
}

RefArray* AttackTargetPicker::targetsForAloneEnemies(CharacterCommand* command, RefArray* candidates,
                                                     BattleCharacter*) {
    RateMap rates = rules()->getRatesForUniform(candidates);
    // Here the command also takes part in the choice, unlike in the random draw below.
    if (BattleSystem::sharedSystem()->isPVP()) return listOf(bestChoiceCharacter(candidates, command, &rates));
    return listOf(randomChoiceCharacter(candidates, &rates));
}

RefArray* AttackTargetPicker::targetsForMultiEnemies(CharacterCommand* command, RefArray* candidates,
                                                     BattleCharacter*) {
    RateMap rates = rules()->getRatesForUniform(candidates);
    RefArray* targets = RefArray::create();
    for (int i = 0; i < command->getExeCount(); ++i) {
        // Each pass draws from the same candidates and nothing here filters repeats, so a count of
        // 3 can list one character several times. A null draw adds nothing, so the list may be
        // shorter than the count.
        if (BattleCharacter* pick = randomChoiceCharacter(candidates, &rates)) targets->append(pick);
    }
    return targets;
}
