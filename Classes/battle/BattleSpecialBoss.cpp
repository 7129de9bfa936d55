/*
 * Converts a special boss's place between the 1-based numbers of the data and the 0-based indexes
 * used in the battle. Loading and saving mirror each other: "no" 3 is held as 2 and saved as 3.
 */
#include "battle/BattleSpecialBoss.h"

#include <climits>

#include "battle/BattleRecordFields.h"
#include "engine/core/RefDict.h"

using F = BattleRecordFields;

namespace {

// The data counts from 1; the lowest int stays as it is rather than wrap.
int indexOfOneBased(int number) { return number == INT_MIN ? INT_MIN : number - 1; }
int oneBasedOfIndex(int index) { return index == INT_MAX ? INT_MAX : index + 1; }

}  // namespace

void BattleSpecialBoss::setupWithData(engine::RefDict* data) {
    if (!data) return;
    // A missing number reads as 0 and becomes index -1.
    stageIndex_ = indexOfOneBased(F::intOf(data, "no"));
    enemiesIndex_ = indexOfOneBased(F::intOf(data, "sboss_no"));
}

engine::RefDict* BattleSpecialBoss::createSaveData() const {
    engine::RefDict* d = engine::RefDict::create();
    F::putInt(d, "no", oneBasedOfIndex(stageIndex_));
    F::putInt(d, "sboss_no", oneBasedOfIndex(enemiesIndex_));
    return d;
}
