#pragma once

#include "battle_view/BattleCharacterMotion.h"

// A jump to 200 units short of the target and 120 above, holding there for "Duration",
// then finish.
class JumpToTargetAndWaitMotion : public BattleCharacterMotion {
public:
    static JumpToTargetAndWaitMotion* create() { return engine::createWith<JumpToTargetAndWaitMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void play(engine::Node* node) override;
};
