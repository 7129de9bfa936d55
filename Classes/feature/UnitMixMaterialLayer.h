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

    static std::string cardPicture(int cardId) {
        return "phtml/sp/image/card/char/" + std::to_string(cardId) + ".png";
    }
    static std::string materialCardPicture(int cardId) {
        return "phtml/sp/image/card/flash/" + std::to_string(cardId) + ".png";
    }

protected:
    int materialCount() const override;
    std::string materialPicture(int index) const override;
    std::string unitPicture() const override;
};
