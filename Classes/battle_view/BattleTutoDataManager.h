#pragma once

#include "battle/BattleDataManager.h"

// The tutorial battle's data store. It adds nothing yet: the tutorial's own set-up steps
// arrive with the tutorial battle.
class BattleTutoDataManager : public BattleDataManager {
public:
    static BattleTutoDataManager* create() { return engine::createWith<BattleTutoDataManager>(); }
};
