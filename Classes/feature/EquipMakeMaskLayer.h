/*
 * Names the layout and class with which the shared mask template builds the crafting screen's
 * footer mask.
 */
#pragma once

#include "feature/FeatureMaskLayer.h"

// The crafting screen's footer mask.
class EquipMakeMaskLayer : public FeatureMaskLayer<EquipMakeMaskLayer> {
public:
    static constexpr const char* kCcbiFile = "ccbi/equipmake/EquipMakeMaskLayer.ccbi";
    static constexpr const char* kClassName = "EquipMakeMaskLayer";
};
