/*
 * Gives the shared mask base the layout file and class name of this screen.
 */
#pragma once

#include "feature/FeatureMaskLayer.h"

// The fusion screen's footer mask.
class UnitMixMaskLayer : public FeatureMaskLayer<UnitMixMaskLayer> {
public:
    static constexpr const char* kCcbiFile = "ccbi/unitmix/UnitMixMaskLayer.ccbi";
    static constexpr const char* kClassName = "UnitMixMaskLayer";
};
