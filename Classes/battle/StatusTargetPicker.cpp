/*
 * Chooses the side by the command's status code, then a single target by who acts. For a unit the
 * answer holds one entry per hit, so the same character can appear several times; for an enemy the
 * base picker's rule for several targets answers instead.
 */
#include "battle/StatusTargetPicker.h"

#include "battle/BattleCharacter.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"

using engine::RefArray;

RefArray* StatusTargetPicker::pickupPreTargets(BattleCharacter*, CharacterCommand* command) {
    return command->getStatusEffect() == "regene" ? enabledOwnSide() : enabledOtherSide();
}

RefArray* StatusTargetPicker::targetsForAlone(CharacterCommand* command, RefArray* candidates,
                                              BattleCharacter* chosen) {
    if (isUnitExecutor()) return targetsForAloneUnits(command, candidates, chosen);
    return targetsForAloneEnemies(command, candidates, chosen);
}

RefArray* StatusTargetPicker::targetsForAloneUnits(CharacterCommand* command, RefArray* candidates,
                                                   BattleCharacter* chosen) {
    RefArray* targets = RefArray::create();
    int hits = command->getExeCount();
    if (chosen) {
        // A marked character takes all the hits: 3 hits give a list with it three times, 0 hits an
        // empty list.
        for (int i = 0; i < hits; ++i) targets->append(chosen);
        return targets;
    }
    RefArray* healthy = RefArray::create();
    RefArray* rest = RefArray::create();
    for (engine::RefObject* o : engine::each(candidates)) {
        auto* c = static_cast<BattleCharacter*>(o);
        // HP of 0 or less counts as 0 without dividing. Exactly half, 50 of 100, gives 50.0 and
        // lands in rest; 51 of 100 is healthy.
        float share = c->getHP() <= 0 ? 0.0f
                                      : static_cast<float>(c->getHP()) / static_cast<float>(c->getHPMax()) * 100.0f;
        (share > 50.0f ? healthy : rest)->append(c);
    }
    RefArray* pool = healthy->empty() ? rest : healthy;
    // Each hit draws anew from the same pool, so repeats are possible; a null pick adds nothing.
    for (int i = 0; i < hits; ++i) {
        if (BattleCharacter* pick = anyOf(pool)) targets->append(pick);
    }
    return targets;
}

RefArray* StatusTargetPicker::targetsForAloneEnemies(CharacterCommand* command, RefArray* candidates,
                                                     BattleCharacter* chosen) {
    return BattleTargetPicker::targetsForMulti(command, candidates, chosen);
}
