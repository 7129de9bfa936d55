#pragma once

#include "app/framework/VQLayer.h"

namespace engine {
class RefObject;
}

// The scene-stack test's layer: a random colour, its stack level and six scene-manager calls.
class TestSceneLayer : public VQLayer {
public:
    static constexpr int TAG_LEVEL_LABEL = 99;
    static constexpr int TAG_PUSH = 1000;
    static constexpr int TAG_REPLACE = 1001;
    static constexpr int TAG_POP = 1002;
    static constexpr int TAG_POP_TO_ROOT = 1003;
    static constexpr int TAG_POP_TO_LEVEL_3 = 1004;
    static constexpr int TAG_BACK = 1005;

    static TestSceneLayer* create();
    bool init() override;

    int stackLevel() const { return stackLevel_; }
    void setStackLevel(int level);
    void callbackMenuAction(engine::RefObject* item);

private:
    int stackLevel_ = -1;
};
