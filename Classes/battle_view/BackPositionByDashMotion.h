#pragma once

#include "battle_view/BattleCharacterMotion.h"

// A run home ("dash", mirrored to face the way it runs), then finish; one visible width
// a second unless "ActionDuration" says otherwise.
class BackPositionByDashMotion : public BattleCharacterMotion {
public:
    static BackPositionByDashMotion* create() { return engine::createWith<BackPositionByDashMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void play(engine::Node* node) override;
};
