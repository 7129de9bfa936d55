#pragma once

#include "battle_view/BattleCharacterMotion.h"

// The stage win pose.
class WinMotion : public BattleCharacterMotion {
public:
    static WinMotion* create() { return engine::createWith<WinMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

// The clear pose: "win" once, then "win-loop" for as long as it stays.
class ClearWinMotion : public BattleCharacterMotion {
public:
    static ClearWinMotion* create() { return engine::createWith<ClearWinMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void play(engine::Node* node) override;
};
