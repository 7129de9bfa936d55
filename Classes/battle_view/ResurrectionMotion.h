#pragma once

#include "battle_view/BattleCharacterMotion.h"

// The revival pose; its finish also ends the battle's resurrection step.
class ResurrectionMotion : public BattleCharacterMotion {
public:
    static ResurrectionMotion* create() { return engine::createWith<ResurrectionMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void finish() override;
};
