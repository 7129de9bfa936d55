#pragma once

#include "feature/FeatureContentsLayer.h"

class UnitEvolutionMaterialLayer;
class UnitEvolutionResultLayer;

namespace engine {
class Button;
enum class ControlEvent : unsigned;
}  // namespace engine

// The evolution's contents layer: the materials; when their "start" has finished the
// result comes over them (they stay); when the result's "start" has finished a tap (or the
// skip button) returns to the hub. Skip before that ends the direction at once: the result
// comes with its "loop", and the next tap leaves. Without a material file for the count
// the result follows at once. Clears the touch dispatcher on exit.
class UnitEvolutionLayer : public FeatureContentsLayer {
public:
    static UnitEvolutionLayer* create();
    UnitEvolutionLayer() : FeatureContentsLayer(TouchExit::CLEAR_DISPATCHER) {}
    ~UnitEvolutionLayer() override;

    // Retained until replaced or destroyed.
    virtual UnitEvolutionMaterialLayer* getMaterialLayer() const { return materialLayer_; }
    virtual void setMaterialLayer(UnitEvolutionMaterialLayer* layer);
    virtual UnitEvolutionResultLayer* getResultLayer() const { return resultLayer_; }
    virtual void setResultLayer(UnitEvolutionResultLayer* layer);
    engine::Button* getSkipButton() const { return skipButton_; }

    void onEnter() override;
    void onPressButtonToSkip(engine::RefObject* sender, engine::ControlEvent event);
    using FeatureContentsLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

protected:
    std::string resultUrl() const override;

private:
    void showResult();

    UnitEvolutionMaterialLayer* materialLayer_ = nullptr;
    UnitEvolutionResultLayer* resultLayer_ = nullptr;
    engine::Button* skipButton_ = nullptr;  // a child
    bool built_ = false;
};
