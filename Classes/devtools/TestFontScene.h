#pragma once

#include "app/framework/VQScene.h"
#include "app/framework/VQSceneChangeLayerInterface.h"

class TestFontLayer;

// Scene 37: the device font list, built when the scene asks for layer 1. It has no control
// of its own to leave.
class TestFontScene : public VQScene, public VQSceneChangeLayerInterface {
public:
    static constexpr int LAYER_CREATE_FONTS = 1;
    static constexpr int LAYER_RUN_FONTS = 2;

    static TestFontScene* create();
    bool init() override;
    VQLayer* changeToContentsLayer() override;
    TestFontLayer* createTestFontLayer();
};
