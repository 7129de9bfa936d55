#pragma once

#include "feature/FeatureStagedLayer.h"
#include "feature/UnitEvolutionMaterialLayer.h"
#include "feature/UnitEvolutionResultLayer.h"
#include "feature/UnitEvolutionScene.h"

namespace engine {
class Button;
enum class ControlEvent : unsigned;
}  // namespace engine

// The evolution's contents layer: the materials; when their "start" has finished the
// result comes over them (they stay); when the result's "start" has finished a tap (or the
// skip button) returns to the hub. Skip before that ends the direction at once: the result
// comes with its "loop", and the next tap leaves. Without a material file for the count
// the result follows at once. Clears the touch dispatcher on exit.
class UnitEvolutionLayer
    : public FeatureStagedLayer<UnitEvolutionScene, UnitEvolutionMaterialLayer, UnitEvolutionResultLayer> {
public:
    static UnitEvolutionLayer* create();
    UnitEvolutionLayer() : FeatureStagedLayer(TouchExit::CLEAR_DISPATCHER) {}

    engine::Button* getSkipButton() const { return skipButton_; }

    void onEnter() override;
    void onPressButtonToSkip(engine::RefObject* sender, engine::ControlEvent event);
    using FeatureContentsLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

private:
    engine::Button* skipButton_ = nullptr;  // a child
    bool built_ = false;
};
