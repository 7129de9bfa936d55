#include "feature/UnitEvolutionData.h"

#include "app/data/VQJSON.h"
#include "feature/FeatureText.h"

void UnitEvolutionData::setup(VQJSON* json) {
    if (!json) return;
    resultUrl_ = json->getStringByKey("RESULT_URL", "");
    isSuccess_ = json->getIntegerByKey("IS_SUCCESS", 0);
    materialNum_ = json->getIntegerByKey("MATE_CNT", 0);
    for (int i = 0; i < kMaterials; ++i)
        materialIds_[i] = json->getIntegerByKey("MATE_CARD_ID" + std::to_string(i + 1), 0);
    unitBaseId_ = json->getIntegerByKey("BASE_CARD_ID", 0);
    unitEvolutionId_ = json->getIntegerByKey("EVO_CARD_ID", 0);
    afterRare_ = json->getIntegerByKey("AFTER_RARE", 0);
    name_ = json->getStringByKey("NAME", "");
    message_ = FeatureText::scriptLines(json->getStringByKey("MESSAGE", ""));
}

int UnitEvolutionData::getMaterialId(int index) const {
    return index >= 0 && index < kMaterials ? materialIds_[index] : 0;
}
