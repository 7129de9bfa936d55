#include "battle/DeBuffTargetPicker.h"

#include "battle/BattleCharacter.h"
#include "engine/core/RefArray.h"

using engine::RefArray;

// Candidates carrying a lowering buff, though the command strips raising ones: the
// choice is kept as the game has it.
RefArray* DeBuffTargetPicker::targetsForAlone(CharacterCommand*, RefArray* candidates, BattleCharacter* chosen) {
    if (chosen) return listOf(chosen);
    RefArray* lowered = RefArray::create();
    for (engine::RefObject* o : engine::each(candidates)) {
        auto* c = static_cast<BattleCharacter*>(o);
        if (c->isAddedBuffDownEffect()) lowered->append(c);
    }
    return lowered->empty() ? listOf(anyOf(candidates)) : lowered;
}
