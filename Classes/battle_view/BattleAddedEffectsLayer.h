#pragma once

#include "engine/node/Layer.h"

class BattleCharacter;

// The row of buff and ailment icons over an enemy. Until the party HUD builds the icons no
// row is made, so an enemy's row is skipped.
class BattleAddedEffectsLayer : public engine::Layer {
public:
    static BattleAddedEffectsLayer* create() { return nullptr; }

    virtual void setupForCharacterLayer(BattleCharacter* character) { (void)character; }
    virtual void updateWithCharacter(BattleCharacter* character) { (void)character; }
};
