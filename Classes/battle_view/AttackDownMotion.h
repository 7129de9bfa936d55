#pragma once

#include "battle_view/BattleCharacterMotion.h"

// A dive onto the target ("attack-fly1"): 0.3 s to 100 units short of it, then finish.
// Without a target it plays in place and finishes at once.
class AttackDownMotion : public BattleCharacterMotion {
public:
    static AttackDownMotion* create() { return engine::createWith<AttackDownMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

// The same dive rolling once (0.25 s, the other way for an enemy) over 0.5 s.
class AttackDownRollingMotion : public BattleCharacterMotion {
public:
    static AttackDownRollingMotion* create() { return engine::createWith<AttackDownRollingMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
