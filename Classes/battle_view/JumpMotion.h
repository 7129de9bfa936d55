/*
 * Declares two jump motions that override only setup() and leave playing to the base motion.
 */
#pragma once

#include "battle_view/BattleCharacterMotion.h"

// A jump in place.
class JumpMotion : public BattleCharacterMotion {
public:
    static JumpMotion* create() { return engine::createWith<JumpMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

// The same jump under another id, taken from "base.json" instead of "attack.json".
class JumpATMotion : public JumpMotion {
public:
    static JumpATMotion* create() { return engine::createWith<JumpATMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
