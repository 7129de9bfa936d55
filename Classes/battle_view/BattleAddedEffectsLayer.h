#pragma once

#include "engine/node/Layer.h"

class BattleCharacter;

// The row of buff and ailment icons over an enemy. Until the icons exist the row lays out
// and refreshes nothing.
class BattleAddedEffectsLayer : public engine::Layer {
public:
    static BattleAddedEffectsLayer* create() { return engine::createWith<BattleAddedEffectsLayer>(); }

    virtual void setupForCharacterLayer(BattleCharacter* character) { (void)character; }
    virtual void updateWithCharacter(BattleCharacter* character) { (void)character; }
};
