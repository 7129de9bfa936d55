/*
 * Plays the fusion in two stages, materials and then result, and lets the skip button cut them
 * short. onEnter builds both stages once from the scene's record but shows only the materials;
 * materialsEnded swaps them for the result. The last state, set when the result's "loop" ends,
 * makes the next skip press leave.
 */
#include "feature/UnitMixLayer.h"

#include "engine/ui/Button.h"
#include "feature/FeatureSkipButton.h"
#include "feature/UnitMixData.h"

UnitMixLayer* UnitMixLayer::create() { return engine::createWith<UnitMixLayer>(); }

void UnitMixLayer::onEnter() {
    const UnitMixData* data = record();
    const bool build = data && !built_;
    if (build) {
        // Set only when there is a record, so an entry without one can still build later.
        built_ = true;
        setMaterialLayer(UnitMixMaterialLayer::createFromCcbiWithData(data));
        addUnlessParented(getMaterialLayer());
        skipButton_ = FeatureSkipButton::addTo(this, engine::ControlCallback(this, &UnitMixLayer::onPressButtonToSkip));
        setResultLayer(UnitMixResultLayer::createFromCcbi());
    }
    FeatureStagedLayer::onEnter();
    // No file for the count: the result follows as if the materials had played.
    if (build && !getMaterialLayer()) materialsEnded();
}

void UnitMixLayer::materialsEnded() {
    UnitMixMaterialLayer* materials = getMaterialLayer();
    if (materials && materials->getParent()) {
        materials->removeFromParent();
        setMaterialLayer(nullptr);
    }
    showResult();
}

void UnitMixLayer::onPressButtonToSkip(engine::RefObject*, engine::ControlEvent) {
    if (getLastState()) {
        leave();
        return;
    }
    // Taken off the stage but kept.
    if (getMaterialLayer() && getMaterialLayer()->getParent()) getMaterialLayer()->removeFromParent();
    UnitMixResultLayer* result = getResultLayer();
    if (!result) {
        // With no result to show, the next press leaves.
        setLastState(true);
        return;
    }
    addUnlessParented(result);
    result->stopAllActions();
    result->updateFinishLoop();
}

void UnitMixLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // The null test matters: a stage that is not there is null too and would equal a null node.
    if (node && node == getMaterialLayer() && name == "start") materialsEnded();
    if (node && node == getResultLayer() && name == "loop") setLastState(true);
    FeatureStagedLayer::completedAnimationSequenceNamed(name, node);
}
