#pragma once

#include "feature/FeatureContentsLayer.h"

class UnitMixMaterialLayer;
class UnitMixResultLayer;

namespace engine {
class Button;
enum class ControlEvent : unsigned;
}  // namespace engine

// The fusion's contents layer: the materials; when their "start" has finished they go and
// the result comes; when the result's "loop" has finished a tap (or the skip button)
// returns to the hub. Skip before that jumps to the result's final state. Without a
// material file for the count the result follows at once. Removes only its own touch
// handler on exit.
class UnitMixLayer : public FeatureContentsLayer {
public:
    static UnitMixLayer* create();
    UnitMixLayer() : FeatureContentsLayer(TouchExit::OWN_HANDLER) {}
    ~UnitMixLayer() override;

    // Retained until replaced or destroyed.
    virtual UnitMixMaterialLayer* getMaterialLayer() const { return materialLayer_; }
    virtual void setMaterialLayer(UnitMixMaterialLayer* layer);
    virtual UnitMixResultLayer* getResultLayer() const { return resultLayer_; }
    virtual void setResultLayer(UnitMixResultLayer* layer);
    engine::Button* getSkipButton() const { return skipButton_; }

    void onEnter() override;
    void onPressButtonToSkip(engine::RefObject* sender, engine::ControlEvent event);
    using FeatureContentsLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

protected:
    std::string resultUrl() const override;

private:
    // The materials have played: they go, the result comes.
    void materialsEnded();

    UnitMixMaterialLayer* materialLayer_ = nullptr;
    UnitMixResultLayer* resultLayer_ = nullptr;
    engine::Button* skipButton_ = nullptr;  // a child
    bool built_ = false;
};
