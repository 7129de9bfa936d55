#pragma once

#include "engine/input/KeyTarget.h"
#include "engine/input/TouchTarget.h"
#include "engine/node/RgbaNode.h"

namespace engine {

// A screen layer: window size, anchor (0.5, 0.5) ignored for positioning, colour and
// opacity (not cascaded), single-touch handling and the back and menu keys.
// Touch and key registration follow the stage: on enter (or at once when enabled on
// stage) and removed on exit.
class Layer : public RgbaNode, public TouchTarget, public KeyTarget {
public:
    static Layer* create();
    bool init() override;

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);
    int getTouchPriority() const { return touchPriority_; }    // default 0
    void setTouchPriority(int priority);                       // re-registers when registered
    bool isSwallowsTouches() const { return swallowsTouches_; }  // default true
    void setSwallowsTouches(bool swallows);

    // Registers this layer with the touch dispatcher as a targeted handler with its
    // priority and swallow flag. Overrides may register differently.
    virtual void registerWithTouchDispatcher();

    // Claims nothing by default.
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    void setBackKeyEnabled(bool enabled);
    void backPressed() override;
    void menuPressed() override;

    void onEnter() override;
    void onExit() override;

private:
    void setTouchRegistered(bool on);

    bool touchEnabled_ = false;
    bool swallowsTouches_ = true;
    bool backKeyEnabled_ = false;
    int touchPriority_ = 0;
};

}  // namespace engine
