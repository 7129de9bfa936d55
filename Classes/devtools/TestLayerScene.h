#pragma once

#include "app/framework/VQScene.h"

namespace engine {
class RefObject;
enum class ControlEvent : unsigned;
}  // namespace engine

// Scene 30: the contents-layer stack test; each push is 5 % smaller than the layer below.
class TestLayerScene : public VQScene {
public:
    static TestLayerScene* create();
    bool init() override;
    int getLayerCounter() const { return counter_; }

    void touchUpBackButton(engine::RefObject* sender, engine::ControlEvent event);
    void touchUpPopButton(engine::RefObject* sender, engine::ControlEvent event);
    void touchUpPushButton(engine::RefObject* sender, engine::ControlEvent event);
    void touchUpReplaceButton(engine::RefObject* sender, engine::ControlEvent event);

private:
    // The current numbered layer's size, else the background layer's.
    engine::Size currentSize() const;
    int counter_ = 0;
};
