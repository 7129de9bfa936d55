#pragma once

#include "battle_view/BattleCharacterMotion.h"

// Hops home ("jump-first", "jump-last" per hop): two hops of 0.2 s when home is more than
// 200 units away in x, else one; then finish.
class BackPositionByStepMotion : public BattleCharacterMotion {
public:
    static BackPositionByStepMotion* create() { return engine::createWith<BackPositionByStepMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void play(engine::Node* node) override;
    int getStepCount() const { return steps_; }

protected:
    int steps_ = 1;
};

// A unit coming on from the bench: "idling" once while it jumps home ("JumpHeight" 40,
// "ActionDuration" 0.5 s), shown, then finish.
class EnterBattleMotion : public BackPositionByStepMotion {
public:
    static EnterBattleMotion* create() { return engine::createWith<EnterBattleMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void play(engine::Node* node) override;
};
