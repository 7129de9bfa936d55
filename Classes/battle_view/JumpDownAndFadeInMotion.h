#pragma once

#include "battle_view/BattleCharacterMotion.h"

// "jump-last" fading in from nothing over "ActionDuration" (0.2 s); the two others first
// put the character 100 units short of the target, or at home.
class JumpDownAndFadeInMotion : public BattleCharacterMotion {
public:
    static JumpDownAndFadeInMotion* create() { return engine::createWith<JumpDownAndFadeInMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;

protected:
    void setupFadeIn(int id, BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data);
};

class JumpDownFadeToTarget : public JumpDownAndFadeInMotion {
public:
    static JumpDownFadeToTarget* create() { return engine::createWith<JumpDownFadeToTarget>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

class BackPositionByJumpDownFadeMotion : public JumpDownAndFadeInMotion {
public:
    static BackPositionByJumpDownFadeMotion* create() { return engine::createWith<BackPositionByJumpDownFadeMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
