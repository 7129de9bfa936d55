#pragma once

#include "battle_view/BattleCharacterMotion.h"

// An attack that carries the character to 100 units short of the target in 1 s; it ends
// with its animation.
class AttackDashMotion : public BattleCharacterMotion {
public:
    static AttackDashMotion* create() { return engine::createWith<AttackDashMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
