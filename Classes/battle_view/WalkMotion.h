#pragma once

#include "battle_view/BattleCharacterMotion.h"

// Walking in place, looping (the at- kind for the active-time bar).
class WalkMotion : public BattleCharacterMotion {
public:
    static WalkMotion* create() { return engine::createWith<WalkMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

class WalkATMotion : public WalkMotion {
public:
    static WalkATMotion* create() { return engine::createWith<WalkATMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
