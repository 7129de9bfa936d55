#pragma once

#include "engine/node/Layer.h"

// A placeholder background: a dark diagonal gradient over the visible area.
class BackgroundLayer : public engine::Layer {
public:
    static BackgroundLayer* create();
    bool init() override;
};
