#pragma once

#include "engine/core/RefObject.h"

// SEAM: the party's combo. The full class (count, gauge, decay, damage bonus) replaces
// this header, keeping these members virtual.
class BattleCombo : public engine::RefObject {
public:
    static BattleCombo* create() { return engine::createWith<BattleCombo>(); }
    virtual bool init() { return true; }

    virtual void setup() {}
    virtual void resetHit() {}
    // Decay by the clock's elapsed active time of the frame.
    virtual void updateAT(float) {}
};
