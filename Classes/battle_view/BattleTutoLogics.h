#pragma once

#include "battle/BattleLogics.h"

// The tutorial battle's rules. They add nothing yet: the tutorial's scripted targets and
// capped damage arrive with the tutorial battle.
class BattleTutoLogics : public BattleLogics {
public:
    static BattleTutoLogics* create() { return engine::createWith<BattleTutoLogics>(); }
};
