/*
 * Only supplies the file and class names that the shared mask base class works with.
 */
#pragma once

#include "feature/FeatureMaskLayer.h"

// The gacha's footer mask.
class GachaMaskLayer : public FeatureMaskLayer<GachaMaskLayer> {
public:
    static constexpr const char* kCcbiFile = "ccbi/gacha/GachaMaskLayer.ccbi";
    static constexpr const char* kClassName = "GachaMaskLayer";
};
