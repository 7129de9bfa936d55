/*
 * Names the layout and class with which the shared mask template builds the refining screen's
 * footer mask.
 */
#pragma once

#include "feature/FeatureMaskLayer.h"

// The refining screen's footer mask.
class EquipRefineMaskLayer : public FeatureMaskLayer<EquipRefineMaskLayer> {
public:
    static constexpr const char* kCcbiFile = "ccbi/equiprefine/EquipRefineMaskLayer.ccbi";
    static constexpr const char* kClassName = "EquipRefineMaskLayer";
};
