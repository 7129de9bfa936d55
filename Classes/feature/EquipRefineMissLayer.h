#pragma once

#include "feature/FeatureEquipLayer.h"

// A refining that failed, from "ccbi/equiprefine/EquipRefineMissLayer.ccbi": the
// equipment's picture alone.
class EquipRefineMissLayer : public FeatureEquipLayer {
public:
    static constexpr const char* kClassName = "EquipRefineMissLayer";
    static constexpr const char* kFile = "ccbi/equiprefine/EquipRefineMissLayer.ccbi";

    static EquipRefineMissLayer* create();
    static EquipRefineMissLayer* createFromCcbi();

protected:
    bool equipId(int* id) const override;
};
