/*
 * Adds touch and back-key handling to a window-sized node. The setters store the wanted state, and
 * the layer is registered with the dispatchers while it is on stage: onEnter registers what is
 * enabled, onExit removes it, and a setter called in between applies its change at once.
 */
#include "engine/node/Layer.h"

#include "engine/director/Director.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() { return createWith<Layer>(); }

bool Layer::init() {
    if (!RgbaNode::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Position then means the lower left corner, while scaling and rotation still pivot on the
    // centre.
    setIgnoresAnchorPointForPosition(true);
    setContentSize(Director::shared().windowSize());
    return true;
}

void Layer::setTouchRegistered(bool on) {
    if (on) {
        registerWithTouchDispatcher();
    } else {
        TouchDispatcher::shared().removeHandler(this);
    }
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (isOnStage()) setTouchRegistered(enabled);
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    // The dispatcher gets the priority when the handler is added, so a registered layer is taken
    // out and added again for the new value to count.
    if (touchEnabled_ && isOnStage()) {
        setTouchRegistered(false);
        setTouchRegistered(true);
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    if (touchEnabled_ && isOnStage()) {
        setTouchRegistered(false);
        setTouchRegistered(true);
    }
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher::shared().addTargetedHandler(this, touchPriority_, swallowsTouches_);
}

bool Layer::onTouchBegan(Touch*) { return false; }
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}

void Layer::setBackKeyEnabled(bool enabled) {
    if (backKeyEnabled_ == enabled) return;
    backKeyEnabled_ = enabled;
    if (!isOnStage()) return;
    if (enabled) {
        KeyDispatcher::shared().addTarget(this);
    } else {
        KeyDispatcher::shared().removeTarget(this);
    }
}

void Layer::backPressed() {}
void Layer::menuPressed() {}

void Layer::onEnter() {
    // Registration comes before the base call, so the children, which enter inside it, register
    // after their parent.
    if (touchEnabled_) setTouchRegistered(true);
    if (backKeyEnabled_) KeyDispatcher::shared().addTarget(this);
    RgbaNode::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) setTouchRegistered(false);
    if (backKeyEnabled_) KeyDispatcher::shared().removeTarget(this);
    RgbaNode::onExit();
}

}  // namespace engine
