#pragma once

#include "feature/FeatureMaterialLayer.h"

class UnitMixData;

// The materials of a fusion, from "ccbi/unitmix/UnitMixMaterialLayer_<CARD_COUNT>.ccbi", with the base unit's card on
// "unitSprite".
class UnitMixMaterialLayer : public FeatureMaterialLayer {
public:
    static constexpr const char* kClassName = "UnitMixMaterialLayer";
    static constexpr const char* kFileStem = "ccbi/unitmix/UnitMixMaterialLayer_";

    static UnitMixMaterialLayer* create();
    // The data names the file only; null when there is no file for its count.
    static UnitMixMaterialLayer* createFromCcbiWithData(const UnitMixData* data);
    UnitMixMaterialLayer() : FeatureMaterialLayer(true) {}

protected:
    const FeatureMaterialRecord* materialRecord() const override;
    std::string materialPicture(int materialId) const override;
    std::string unitPicture() const override;
};
