#pragma once

#include "battle_view/BattleCharacterMotion.h"

// A run ("dash") home from beyond the stage's edge on the character's side (100 units out),
// over "ActionDuration" (0.5 s, also the motion's duration), then finish.
class BackPositionFromOutOfStageMotion : public BattleCharacterMotion {
public:
    static BackPositionFromOutOfStageMotion* create() { return engine::createWith<BackPositionFromOutOfStageMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void play(engine::Node* node) override;
};
