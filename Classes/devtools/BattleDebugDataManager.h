#pragma once

#include "battle/BattleDataManager.h"

// The test tools' data store. It adds nothing yet: test battles from packaged files
// arrive with the test tools.
class BattleDebugDataManager : public BattleDataManager {
public:
    static BattleDebugDataManager* create() { return engine::createWith<BattleDebugDataManager>(); }
};
