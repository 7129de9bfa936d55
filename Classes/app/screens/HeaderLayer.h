#pragma once

#include "engine/node/Layer.h"

// A placeholder strip at the top of the visible area; the base of the web frame's header.
class HeaderLayer : public engine::Layer {
public:
    static HeaderLayer* create();
    bool init() override;
};
