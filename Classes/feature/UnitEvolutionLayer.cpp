/*
 * Runs the evolution in two stages, materials and then result, driven by the end of each layer's
 * "start" timeline or by the skip button. The last state marks the result as complete: before it a
 * press jumps ahead, after it a press leaves. built_ limits the set-up to the first entry that
 * finds a record.
 */
#include "feature/UnitEvolutionLayer.h"

#include "engine/ui/Button.h"
#include "feature/FeatureSkipButton.h"
#include "feature/UnitEvolutionData.h"

UnitEvolutionLayer* UnitEvolutionLayer::create() { return engine::createWith<UnitEvolutionLayer>(); }

void UnitEvolutionLayer::onEnter() {
    const UnitEvolutionData* data = record();
    // Kept in a local because built_ is already true when the missing material layer is checked
    // after the base class's onEnter.
    const bool build = data && !built_;
    if (build) {
        built_ = true;
        setMaterialLayer(UnitEvolutionMaterialLayer::createFromCcbiWithData(data));
        addUnlessParented(getMaterialLayer());
        setResultLayer(UnitEvolutionResultLayer::createFromCcbi());
        skipButton_ =
            FeatureSkipButton::addTo(this, engine::ControlCallback(this, &UnitEvolutionLayer::onPressButtonToSkip));
    }
    FeatureStagedLayer::onEnter();
    // No file for the count: the result follows as if the materials had played.
    if (build && !getMaterialLayer()) showResult();
}

void UnitEvolutionLayer::onPressButtonToSkip(engine::RefObject*, engine::ControlEvent) {
    if (getLastState()) {
        leave();
        return;
    }
    setLastState(true);
    UnitEvolutionResultLayer* result = getResultLayer();
    if (!result) return;
    addUnlessParented(result);  // over the materials, which stay
    // Stopped first so that actions still running on the result do not go on beside the loop.
    result->stopAllActions();
    result->updateFinishLoop();
}

void UnitEvolutionLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    if (name == "start" && node) {
        // Both layers call their timeline "start", so the node tells which of them has finished.
        if (node == getMaterialLayer()) showResult();
        if (node == getResultLayer()) setLastState(true);
    }
    FeatureStagedLayer::completedAnimationSequenceNamed(name, node);
}
