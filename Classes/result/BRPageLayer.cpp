#include "result/BRPageLayer.h"

#include "result/ResultPages.h"

std::string BRPageLayer::runningTimelineName() const { return ResultPages::runningTimeline(animationManager_); }

void BRPageLayer::attachAnimationManager(engine::TimelinePlayer* manager) {
    animationManager_ = manager;
    if (manager) manager->setDelegate(this);
}

bool BRPageLayer::runTimeline(const std::string& name) { return ResultPages::runTimeline(animationManager_, name); }

engine::MenuCallback BRPageLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) { return {}; }

engine::ControlCallback BRPageLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::KeyframeCallback BRPageLayer::onResolveCCBCCCallFuncSelector(engine::RefObject*, const std::string&) {
    return {};
}

bool BRPageLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string&, engine::Node*) { return false; }

void BRPageLayer::completedAnimationSequenceNamed(const std::string& name) {
    completedAnimationSequenceNamed(name, this);
}

void BRPageLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    passToNearestAncestor(this, name, node);
}

void BRPageLayer::detachFromAnimationManager() {
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
}

void BRPageLayer::onExit() {
    detachFromAnimationManager();
    VQLayer::onExit();
}
