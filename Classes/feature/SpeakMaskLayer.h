/*
 * Specialises the shared mask template by naming a ccbi file and a class.
 */
#pragma once

#include "feature/FeatureMaskLayer.h"

// The story talk's footer mask.
class SpeakMaskLayer : public FeatureMaskLayer<SpeakMaskLayer> {
public:
    static constexpr const char* kCcbiFile = "ccbi/speak/SpeakMaskLayer.ccbi";
    static constexpr const char* kClassName = "SpeakMaskLayer";
};
