#pragma once

#include "engine/core/Geometry.h"
#include "engine/node/Layer.h"

class BattleEffect;

// The layer over the stage that most effects play on (the stage keeps one at z 2000).
class BattleEffectBaseLayer : public engine::Layer {
public:
    // Anchor at its centre, the rect's size, at the rect's origin; null when init fails.
    static BattleEffectBaseLayer* create(const engine::Rect& rect);

    // Executes the effect on this layer; null is ignored.
    void play(BattleEffect* effect);
};
