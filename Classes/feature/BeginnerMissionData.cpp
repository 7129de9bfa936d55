/*
 * Copies a mission board out of a JSON reply, where STATE1 to STATE9 land in states_[0] to
 * states_[8]; a null reply leaves the fields unchanged.
 */
#include "feature/BeginnerMissionData.h"

#include "app/data/VQJSON.h"

void BeginnerMissionData::setup(VQJSON* json) {
    if (!json) return;
    resultUrl_ = json->getStringByKey("RESULT_URL", "");
    clearNo_ = json->getIntegerByKey("CLEAR_NO", 0);
    allClear_ = json->getBoolByKey("ALL_CLEAR", false);
    for (int i = 0; i < kMissions; ++i) states_[i] = json->getBoolByKey("STATE" + std::to_string(i + 1), false);
}

bool BeginnerMissionData::isClearStateWithIndex(int n) const { return n >= 1 && n <= kMissions && states_[n - 1]; }
