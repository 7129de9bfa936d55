#pragma once

#include "feature/FeatureStagedLayer.h"
#include "feature/UnitMixMaterialLayer.h"
#include "feature/UnitMixResultLayer.h"
#include "feature/UnitMixScene.h"

namespace engine {
class Button;
enum class ControlEvent : unsigned;
}  // namespace engine

// The fusion's contents layer: the materials; when their "start" has finished they go and
// the result comes; when the result's "loop" has finished a tap (or the skip button)
// returns to the hub. Skip before that jumps to the result's final state. Without a
// material file for the count the result follows at once. Removes only its own touch
// handler on exit.
class UnitMixLayer : public FeatureStagedLayer<UnitMixScene, UnitMixMaterialLayer, UnitMixResultLayer> {
public:
    static UnitMixLayer* create();
    UnitMixLayer() : FeatureStagedLayer(TouchExit::OWN_HANDLER) {}

    engine::Button* getSkipButton() const { return skipButton_; }

    void onEnter() override;
    void onPressButtonToSkip(engine::RefObject* sender, engine::ControlEvent event);
    using FeatureContentsLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

private:
    // The materials have played: they go, the result comes.
    void materialsEnded();

    engine::Button* skipButton_ = nullptr;  // a child
    bool built_ = false;
};
