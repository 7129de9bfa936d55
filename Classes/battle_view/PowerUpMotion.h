/*
 * Declares two sibling motions under BattleCharacterMotion, neither built on the other; each
 * overrides only setup, where it picks its kind before the shared setup runs.
 */
#pragma once

#include "battle_view/BattleCharacterMotion.h"

// The buff and debuff poses.
class PowerUpMotion : public BattleCharacterMotion {
public:
    static PowerUpMotion* create() { return engine::createWith<PowerUpMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

class PowerDownMotion : public BattleCharacterMotion {
public:
    static PowerDownMotion* create() { return engine::createWith<PowerDownMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
