#include "battle/BattleSpecialBoss.h"

#include "battle/BattleRecordFields.h"
#include "engine/core/RefDict.h"

using F = BattleRecordFields;

void BattleSpecialBoss::setupWithData(engine::RefDict* data) {
    if (!data) return;
    stageIndex_ = F::intOf(data, "no") - 1;
    enemiesIndex_ = F::intOf(data, "sboss_no") - 1;
}

engine::RefDict* BattleSpecialBoss::createSaveData() const {
    engine::RefDict* d = engine::RefDict::create();
    F::putInt(d, "no", stageIndex_ + 1);
    F::putInt(d, "sboss_no", enemiesIndex_ + 1);
    return d;
}
