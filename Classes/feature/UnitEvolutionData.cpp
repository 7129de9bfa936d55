/*
 * Copies the reply's fields into the evolution record; a null reply leaves the members as they
 * were.
 */
#include "feature/UnitEvolutionData.h"

#include "app/data/VQJSON.h"
#include "feature/FeatureText.h"

void UnitEvolutionData::setup(VQJSON* json) {
    if (!json) return;
    resultUrl_ = json->getStringByKey("RESULT_URL", "");
    isSuccess_ = json->getIntegerByKey("IS_SUCCESS", 0);
    // The count read here later picks the material layer's file.
    readMaterials(json, "MATE_CNT", "MATE_CARD_ID");
    unitBaseId_ = json->getIntegerByKey("BASE_CARD_ID", 0);
    unitEvolutionId_ = json->getIntegerByKey("EVO_CARD_ID", 0);
    afterRare_ = json->getIntegerByKey("AFTER_RARE", 0);
    name_ = json->getStringByKey("NAME", "");
    message_ = FeatureText::scriptLines(json->getStringByKey("MESSAGE", ""));
}
