#pragma once

#include "feature/FeatureMaterialLayer.h"

class EquipMakeData;

// The materials of a crafting, from "ccbi/equipmake/EquipMakeMaterialLayer_<MATE_CNT>.ccbi".
class EquipMakeMaterialLayer : public FeatureMaterialLayer {
public:
    static constexpr const char* kClassName = "EquipMakeMaterialLayer";
    static constexpr const char* kFileStem = "ccbi/equipmake/EquipMakeMaterialLayer_";

    static EquipMakeMaterialLayer* create();
    // The data names the file only; null when there is no file for its count.
    static EquipMakeMaterialLayer* createFromCcbiWithData(const EquipMakeData* data);
    EquipMakeMaterialLayer() : FeatureMaterialLayer(false) {}

protected:
    const FeatureMaterialRecord* materialRecord() const override;
    std::string materialPicture(int materialId) const override;
};
