#pragma once

#include "battle/BattleLayerManager.h"

// The tutorial battle's layer manager. It adds nothing yet: the tutorial's views arrive
// with the tutorial battle.
class BattleTutoLayerManager : public BattleLayerManager {
public:
    static BattleTutoLayerManager* create() { return engine::createWith<BattleTutoLayerManager>(); }
};
