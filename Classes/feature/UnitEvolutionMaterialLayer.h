#pragma once

#include "feature/FeatureMaterialLayer.h"

class UnitEvolutionData;

// The materials of a evolution, from "ccbi/unitevolution/UnitEvolutionMaterialLayer_<MATE_CNT>.ccbi", with the base
// unit's card on "unitSprite".
class UnitEvolutionMaterialLayer : public FeatureMaterialLayer {
public:
    static constexpr const char* kClassName = "UnitEvolutionMaterialLayer";
    static constexpr const char* kFileStem = "ccbi/unitevolution/UnitEvolutionMaterialLayer_";

    static UnitEvolutionMaterialLayer* create();
    // The data names the file only; null when there is no file for its count.
    static UnitEvolutionMaterialLayer* createFromCcbiWithData(const UnitEvolutionData* data);
    UnitEvolutionMaterialLayer() : FeatureMaterialLayer(true) {}

protected:
    const FeatureMaterialRecord* materialRecord() const override;
    std::string materialPicture(int materialId) const override;
    std::string unitPicture() const override;
};
