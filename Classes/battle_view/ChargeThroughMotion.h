#pragma once

#include "battle_view/BattleCharacterMotion.h"

// A charge ("attack3") through the target to 100 units beyond it, fading out on the way
// and back in after; the second kind charges on out of the stage and stays faded. Both end
// with their animation.
class ChargeThroughMotion : public BattleCharacterMotion {
public:
    static ChargeThroughMotion* create() { return engine::createWith<ChargeThroughMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

class ChargeThroughToOutOfStageMotion : public BattleCharacterMotion {
public:
    static ChargeThroughToOutOfStageMotion* create() { return engine::createWith<ChargeThroughToOutOfStageMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
