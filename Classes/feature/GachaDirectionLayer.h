#pragma once

#include <string>

#include "feature/FeatureCcbLayer.h"

// The gacha's direction, read from "ccbi/gacha/GachaDirectionLayer_<n>.ccbi": the device
// vibrates as it enters, a full-screen button swallows taps, and the end of its "default"
// timeline opens the door.
class GachaDirectionLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "GachaDirectionLayer";

    static GachaDirectionLayer* create();
    static GachaDirectionLayer* createFromCcbiWithEffectId(int effectId);
    static std::string fileOfKind(int kind);

    void onEnter() override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    using FeatureCcbLayer::completedAnimationSequenceNamed;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
};
