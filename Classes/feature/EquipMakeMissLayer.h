#pragma once

#include "feature/FeatureEquipLayer.h"

// A crafting that failed, from "ccbi/equipmake/EquipMakeMissLayer.ccbi": the equipment's
// picture alone.
class EquipMakeMissLayer : public FeatureEquipLayer {
public:
    static constexpr const char* kClassName = "EquipMakeMissLayer";
    static constexpr const char* kFile = "ccbi/equipmake/EquipMakeMissLayer.ccbi";

    static EquipMakeMissLayer* create();
    static EquipMakeMissLayer* createFromCcbi();

protected:
    bool equipId(int* id) const override;
};
