/*
 * Copies a crafting reply into plain fields and turns the rarity into star text.
 */
#include "feature/EquipMakeData.h"

#include "app/data/VQJSON.h"
#include "feature/FeatureText.h"

void EquipMakeData::setup(VQJSON* json) {
    // A null reply changes nothing, so a new record keeps its zeros and empty strings.
    if (!json) return;
    resultUrl_ = json->getStringByKey("RESULT_URL", "");
    isSuccess_ = json->getIntegerByKey("IS_SUCCESS", 0);
    readMaterials(json, "MATE_CNT", "M_MATE_ID");
    equipId_ = json->getIntegerByKey("M_EQ_ID", 0);
    name_ = json->getStringByKey("NAME", "");
    rare_ = json->getIntegerByKey("RARE", 0);
    text_ = json->getStringByKey("MESSAGE", "");
}

std::string EquipMakeData::getRareStr() const { return FeatureText::stars(rare_, kMaxStars); }
