#pragma once

#include "engine/core/RefObject.h"

// SEAM: the boss configuration (formation file, added effects, AT icon, HP bar) is built
// with the battle system. This slice holds what a battle character reads; the full class
// replaces this header, keeping these members virtual so test fakes can answer them.
class BattleBossConfig : public engine::RefObject {
public:
    static BattleBossConfig* create() { return engine::createWith<BattleBossConfig>(); }
    virtual bool init() { return true; }
    // Loads the configuration of a boss id.
    void setup(int bossId) { bossMasterId_ = bossId; }

    virtual int getBossMasterID() const { return bossMasterId_; }
    // 0 when the configuration gives none: the character keeps its default icon size.
    virtual float getATIconSizeRate() const { return 0.0f; }

private:
    int bossMasterId_ = 0;
};
