#pragma once

#include "feature/FeatureContentsLayer.h"

class EquipMakeMaterialLayer;
class FeatureEquipLayer;

// The crafting's contents layer: the materials first; when their "start" has finished the
// success layer ("IS_SUCCESS" exactly 1) or the miss layer over them; when that one's
// "start" has finished, a tap returns to the hub. Without a material file for the count
// the result follows at once. Clears the touch dispatcher on exit.
class EquipMakeLayer : public FeatureContentsLayer {
public:
    static EquipMakeLayer* create();
    EquipMakeLayer() : FeatureContentsLayer(TouchExit::CLEAR_DISPATCHER) {}
    ~EquipMakeLayer() override;

    // Retained from creation to destruction.
    virtual EquipMakeMaterialLayer* getMaterialLayer() const { return materialLayer_; }
    virtual void setMaterialLayer(EquipMakeMaterialLayer* layer);
    virtual FeatureEquipLayer* getResultLayer() const { return resultLayer_; }
    virtual void setResultLayer(FeatureEquipLayer* layer);

    void onEnter() override;
    using FeatureContentsLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

protected:
    std::string resultUrl() const override;

private:
    void showResult();

    EquipMakeMaterialLayer* materialLayer_ = nullptr;
    FeatureEquipLayer* resultLayer_ = nullptr;
};
