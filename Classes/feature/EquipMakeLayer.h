#pragma once

#include "feature/EquipMakeMaterialLayer.h"
#include "feature/EquipMakeScene.h"
#include "feature/FeatureEquipLayer.h"
#include "feature/FeatureStagedLayer.h"

// The crafting's contents layer: the materials first; when their "start" has finished the
// success layer ("IS_SUCCESS" exactly 1) or the miss layer over them; when that one's
// "start" has finished, a tap returns to the hub. Without a material file for the count
// the result follows at once. Clears the touch dispatcher on exit.
class EquipMakeLayer : public FeatureStagedLayer<EquipMakeScene, EquipMakeMaterialLayer, FeatureEquipLayer> {
public:
    static EquipMakeLayer* create();
    EquipMakeLayer() : FeatureStagedLayer(TouchExit::CLEAR_DISPATCHER) {}

    void onEnter() override;
    using FeatureContentsLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

private:
    bool built_ = false;
};
