/*
 * Declares two one-shot motions that differ only in what setup selects; DeadATMotion derives from
 * DeadMotion, so a check for the base type accepts both.
 */
#pragma once

#include "battle_view/BattleCharacterMotion.h"

// The death pose.
class DeadMotion : public BattleCharacterMotion {
public:
    static DeadMotion* create() { return engine::createWith<DeadMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

class DeadATMotion : public DeadMotion {
public:
    static DeadATMotion* create() { return engine::createWith<DeadATMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
