#include "feature/EquipMakeData.h"

#include "app/data/VQJSON.h"
#include "feature/FeatureText.h"

void EquipMakeData::setup(VQJSON* json) {
    if (!json) return;
    resultUrl_ = json->getStringByKey("RESULT_URL", "");
    isSuccess_ = json->getIntegerByKey("IS_SUCCESS", 0);
    materialNum_ = json->getIntegerByKey("MATE_CNT", 0);
    for (int i = 0; i < kMaterials; ++i)
        materialIds_[i] = json->getIntegerByKey("M_MATE_ID" + std::to_string(i + 1), 0);
    equipId_ = json->getIntegerByKey("M_EQ_ID", 0);
    name_ = json->getStringByKey("NAME", "");
    rare_ = json->getIntegerByKey("RARE", 0);
    text_ = json->getStringByKey("MESSAGE", "");
}

int EquipMakeData::getMaterialId(int index) const {
    return index >= 0 && index < kMaterials ? materialIds_[index] : 0;
}

std::string EquipMakeData::getRareStr() const { return FeatureText::stars(rare_, kMaxStars); }
