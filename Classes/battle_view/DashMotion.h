#pragma once

#include "battle_view/BattleCharacterMotion.h"

// Running in place, looping; the layer is its action node (no sequence).
class DashMotion : public BattleCharacterMotion {
public:
    static DashMotion* create() { return engine::createWith<DashMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

class DashATMotion : public DashMotion {
public:
    static DashATMotion* create() { return engine::createWith<DashATMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
