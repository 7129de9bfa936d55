#pragma once

#include "feature/FeatureContentsLayer.h"

class FeatureEquipLayer;

// The refining's contents layer: the success layer ("IS_SUCCESS" exactly 1) or the miss
// layer at once; when its "start" has finished, a tap returns to the hub (at once when the
// file cannot be read). Clears the touch dispatcher on exit.
class EquipRefineLayer : public FeatureContentsLayer {
public:
    static EquipRefineLayer* create();
    EquipRefineLayer() : FeatureContentsLayer(TouchExit::CLEAR_DISPATCHER) {}
    ~EquipRefineLayer() override;

    // Retained from creation to destruction.
    virtual FeatureEquipLayer* getContentLayer() const { return contentLayer_; }
    virtual void setContentLayer(FeatureEquipLayer* layer);

    void onEnter() override;
    using FeatureContentsLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

protected:
    std::string resultUrl() const override;

private:
    FeatureEquipLayer* contentLayer_ = nullptr;
};
