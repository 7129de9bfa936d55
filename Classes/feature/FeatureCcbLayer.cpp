/*
 * Supplies the default behaviour of layers read from scene files: it connects the layer to its
 * timeline player and answers name lookups with "not found".
 */
#include "feature/FeatureCcbLayer.h"

#include "feature/FeatureSceneFiles.h"

void FeatureCcbLayer::keepAnimationManager(engine::TimelinePlayer* player) {
    animationManager_ = player;
    if (player) player->setDelegate(this);
}

bool FeatureCcbLayer::runTimeline(const std::string& name) {
    return FeatureSceneFiles::runTimeline(animationManager_, name);
}

std::string FeatureCcbLayer::runningTimelineName() const {
    return animationManager_ ? animationManager_->runningTimelineName() : std::string();
}

engine::MenuCallback FeatureCcbLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::ControlCallback FeatureCcbLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) {
    return {};
}

bool FeatureCcbLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string&, engine::Node*) {
    return false;
}

// The call is virtual, so a subclass that overrides the two-argument form also hears of its own
// timelines, with itself as the node.
void FeatureCcbLayer::completedAnimationSequenceNamed(const std::string& name) {
    completedAnimationSequenceNamed(name, this);
}

void FeatureCcbLayer::completedAnimationSequenceNamed(const std::string&, engine::Node*) {}

void FeatureCcbLayer::onExit() {
    // The player holds a pointer to this layer as its delegate; clearing it stops completion calls
    // to a layer that has left the stage.
    if (animationManager_) animationManager_->setDelegate(nullptr);
    VQLayer::onExit();
}
