#pragma once

#include <string>
#include <vector>

#include "engine/core/RefObject.h"
#include "engine/node/Layer.h"

// An ordinary screen layer below the overlays: priority 0, claims every touch it sees.
class TouchRecordingLayer : public engine::Layer {
public:
    static TouchRecordingLayer* create() { return engine::createWith<TouchRecordingLayer>(); }
    bool init() override {
        if (!engine::Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }

    int touches = 0;
};
