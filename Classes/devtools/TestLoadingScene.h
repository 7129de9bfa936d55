#pragma once

#include "app/framework/VQScene.h"

class TestLoadingLayer;

// Scene 40: the long-loading animation for 10 s of frame time, then the scene pops itself.
class TestLoadingScene : public VQScene {
public:
    static constexpr const char* kFile = "ccbi/loading/LoadingLongLayer.ccbi";
    static constexpr float kSeconds = 10;

    static TestLoadingScene* create();
    bool init() override;
    void update(float dt) override;

    TestLoadingLayer* getLoadingLayer() const { return layer_; }
    float getElapsed() const { return elapsed_; }

private:
    float elapsed_ = 0;
    TestLoadingLayer* layer_ = nullptr;  // a child
    bool popped_ = false;
};
