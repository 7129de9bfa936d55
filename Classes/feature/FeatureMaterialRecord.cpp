/*
 * Reads all ten ids whatever the count says, with 0 as the fallback for each value.
 */
#include "feature/FeatureMaterialRecord.h"

#include "app/data/VQJSON.h"

void FeatureMaterialRecord::readMaterials(VQJSON* json, const char* countKey, const std::string& idKey) {
    materialNum_ = json->getIntegerByKey(countKey, 0);
    for (int i = 0; i < kMaterials; ++i) materialIds_[i] = json->getIntegerByKey(idKey + std::to_string(i + 1), 0);
}
