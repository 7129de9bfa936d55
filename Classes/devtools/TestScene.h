#pragma once

#include "app/framework/VQScene.h"

class TestSceneLayer;

// Scene 29: the scene-stack test; each pushed copy is one stack level deeper.
class TestScene : public VQScene {
public:
    static TestScene* create();
    bool init() override;
    void setStackLevel(int level);
    TestSceneLayer* getLayer() const { return layer_; }

private:
    TestSceneLayer* layer_ = nullptr;  // a contents layer
};
