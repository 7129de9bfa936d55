#pragma once

#include "battle/BattleLogics.h"

// The tutorial battle's rules: enemies aim at fixed units, and in the third wave no hit
// kills a unit and an enemy is brought down to 1 HP before it can be killed.
class BattleTutoLogics : public BattleLogics {
public:
    static constexpr int kFixedTargetWave = 0;
    static constexpr unsigned kFixedTarget = 4;
    static constexpr int kScriptedWave = 2;
    static constexpr int kRandomTargets = 4;  // units 1 to 4

    static BattleTutoLogics* create() { return engine::createWith<BattleTutoLogics>(); }

    // An enemy targets unit 4 in the first wave and unit 1 + (draw % 4) in the third; a unit
    // that is missing, down or on the bench gives way to the base's choice. The third wave
    // draws whatever it chooses, so a seeded battle takes the same draws either way.
    engine::RefArray* targetsForAction(BattleActionData* action, CharacterCommand* command) override;
    // The base's damage; in the third wave capped at the defender's HP - 1 when it has more
    // than 1 HP, and a unit's always at max(0, HP - 1).
    int calculateDamage(CharacterCommand* command, BattleCharacter* attacker, BattleCharacter* defender,
                        bool critical) override;
};
