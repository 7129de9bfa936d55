#pragma once

#include <string>

#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "app/framework/VQLayer.h"

namespace engine {
class Touch;
}

// The base of the feature contents layers built in code (crafting, refining, fusion,
// evolution): it claims every touch, and once its end flag is set the first touch that
// ends hands back to the web hub with the record's result URL. Touch is enabled at init,
// so the engine registers the layer once, when it enters.
//
// On exit a layer either leaves the dispatcher empty (CLEAR_DISPATCHER: nothing keeps a
// handler registered across these scenes' exit; the screen's own layers, menus and
// controls have left it by then, and a replace without a transition completes this exit
// before the next scene enters) or removes only its own handler (OWN_HANDLER).
class FeatureContentsLayer : public VQLayer, public VQCCBAnimationManagerDelegate {
public:
    enum class TouchExit { CLEAR_DISPATCHER, OWN_HANDLER };

    bool init() override;

    // --- Queries
    virtual bool getLastState() const { return lastState_; }
    TouchExit touchExit() const { return touchExit_; }

    // --- Touch
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    // Leaves once the end flag is set; nothing before.
    void onTouchEnded(engine::Touch* touch) override;

    // The one-argument form told by a player becomes the two-argument form with the layer
    // as the node; the two-argument form passes the call up.
    void completedAnimationSequenceNamed(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

    void onExit() override;

protected:
    explicit FeatureContentsLayer(TouchExit touchExit) : touchExit_(touchExit) {}

    void setLastState(bool last) { lastState_ = last; }
    // The record's result URL; empty when the running scene holds no record.
    virtual std::string resultUrl() const = 0;
    // Copies the result URL for the hub and asks for scene 3, once.
    void leave();
    // Adds the child unless it already has a parent; null does nothing.
    void addUnlessParented(engine::Node* child);

private:
    const TouchExit touchExit_;
    bool lastState_ = false;
    bool left_ = false;
};
