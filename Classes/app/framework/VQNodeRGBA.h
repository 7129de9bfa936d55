#pragma once

#include "engine/node/RgbaNode.h"

// A colour node whose opacity fades all its children; colour is not cascaded.
class VQNodeRGBA : public engine::RgbaNode {
public:
    static VQNodeRGBA* create();
    bool init() override;
};
