#pragma once

#include "engine/node/Layer.h"

// A placeholder strip at the bottom of the visible area; the base of the web frame's footer.
class FooterLayer : public engine::Layer {
public:
    static FooterLayer* create();
    bool init() override;
};
