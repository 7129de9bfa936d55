/*
 * Gives the shared mask template the ccbi file and class name for the evolution screen.
 */
#pragma once

#include "feature/FeatureMaskLayer.h"

// The evolution screen's footer mask.
class UnitEvolutionMaskLayer : public FeatureMaskLayer<UnitEvolutionMaskLayer> {
public:
    static constexpr const char* kCcbiFile = "ccbi/unitevolution/UnitEvolutionMaskLayer.ccbi";
    static constexpr const char* kClassName = "UnitEvolutionMaskLayer";
};
