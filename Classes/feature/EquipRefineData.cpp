/*
 * Turns a refining reply into a record with two sets of values of the same shape, one before and
 * one after the refining.
 */
#include "feature/EquipRefineData.h"

#include "app/data/VQJSON.h"

// The prefix completes each key: "B_" reads "B_LV" and "A_" reads "A_LV". The caller must pass a
// reply that is not null.
EquipRefineData::Values EquipRefineData::read(VQJSON* json, const std::string& prefix) {
    Values values;
    values.lv = json->getIntegerByKey(prefix + "LV", 0);
    values.hp = json->getIntegerByKey(prefix + "HP", 0);
    values.atk = json->getIntegerByKey(prefix + "ATK", 0);
    values.def = json->getIntegerByKey(prefix + "DEF", 0);
    values.recover = json->getIntegerByKey(prefix + "RE", 0);
    values.spd = json->getIntegerByKey(prefix + "SPD", 0);
    return values;
}

void EquipRefineData::setup(VQJSON* json) {
    if (!json) return;
    resultUrl_ = json->getStringByKey("RESULT_URL", "");
    isSuccess_ = json->getIntegerByKey("IS_SUCCESS", 0);
    equipId_ = json->getIntegerByKey("M_EQ_ID", 0);
    name_ = json->getStringByKey("M_EQ_NAME", "");
    maxLv_ = json->getIntegerByKey("LV_MAX", 0);
    before_ = read(json, "B_");
    after_ = read(json, "A_");
}
