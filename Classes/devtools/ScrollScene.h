#pragma once

#include "app/framework/VQScene.h"

// Scene 38: shows "ccbi/test/scroll/ScrollSceneLayer.ccbi"; no menu opens it.
class ScrollScene : public VQScene {
public:
    static constexpr const char* kFile = "ccbi/test/scroll/ScrollSceneLayer.ccbi";
    static ScrollScene* create();
    bool init() override;
};
