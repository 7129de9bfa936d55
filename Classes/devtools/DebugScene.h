#pragma once

#include "app/framework/VQScene.h"

class DebugSceneLayer;

// Scene 27: the developer menu scene, one table of test scenes and resets.
class DebugScene : public VQScene {
public:
    static DebugScene* create();
    bool init() override;
    DebugSceneLayer* getDebugSceneLayer() const { return layer_; }

private:
    DebugSceneLayer* layer_ = nullptr;  // a contents layer
};
