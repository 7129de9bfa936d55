#pragma once

#include "battle_view/BattleDirections.h"

class BattleCharacter;

// The one-step direction of a status tick at the start (regeneration) or end (poison) of an
// action: the character's own figure, not waited for by its step flag.
class BattleDirectionsAbnormalDamage : public BattleDirections {
public:
    static BattleDirectionsAbnormalDamage* create() { return engine::createWith<BattleDirectionsAbnormalDamage>(); }

    // One list with one record; a null character adds nothing.
    void createDirections(BattleCharacter* character, int abnormalType, int value);
};
