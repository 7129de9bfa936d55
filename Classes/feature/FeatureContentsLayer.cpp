/*
 * Gives layers built in code their touch handling and a single exit to the web hub, which opens
 * once a subclass has set the end flag.
 */
#include "feature/FeatureContentsLayer.h"

#include "engine/input/TouchDispatcher.h"
#include "feature/FeatureScene.h"

bool FeatureContentsLayer::init() {
    if (!VQLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

// Claiming the touch is what lets its end arrive in onTouchEnded.
bool FeatureContentsLayer::onTouchBegan(engine::Touch*) { return true; }

void FeatureContentsLayer::onTouchMoved(engine::Touch*) {}

void FeatureContentsLayer::onTouchEnded(engine::Touch*) {
    if (lastState_) leave();
}

void FeatureContentsLayer::leave() {
    // A second touch after the hand-over does nothing.
    if (left_) return;
    left_ = true;
    FeatureScene::returnToWebHub(resultUrl());
}

void FeatureContentsLayer::addUnlessParented(engine::Node* child) {
    if (child && !child->getParent()) addChild(child);
}

void FeatureContentsLayer::completedAnimationSequenceNamed(const std::string& name) {
    completedAnimationSequenceNamed(name, this);
}

void FeatureContentsLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    passToNearestAncestor(this, name, node);
}

void FeatureContentsLayer::onExit() {
    // Empties the shared dispatcher, including handlers of other nodes, so choose this mode only
    // where none must survive the exit.
    if (touchExit_ == TouchExit::CLEAR_DISPATCHER) engine::TouchDispatcher::shared().removeAllHandlers();
    VQLayer::onExit();
}
