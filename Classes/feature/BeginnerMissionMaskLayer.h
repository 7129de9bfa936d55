#pragma once

#include "feature/FeatureMaskLayer.h"

// The beginner missions screen's footer mask.
class BeginnerMissionMaskLayer : public FeatureMaskLayer<BeginnerMissionMaskLayer> {
public:
    static constexpr const char* kCcbiFile =
        "ccbi/equiprefine/BeginnerMissionMaskLayer.ccbi";  // in the refining screen's folder
    static constexpr const char* kClassName = "BeginnerMissionMaskLayer";
};
