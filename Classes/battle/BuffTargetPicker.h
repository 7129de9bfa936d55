#pragma once

#include "battle/BattleTargetPicker.h"

// Buff commands: a raising buff goes to the own side, a lowering one to the other; an enemy's single target is random.
class BuffTargetPicker : public BattleTargetPicker {
public:
    static BuffTargetPicker* create() { return engine::createWith<BuffTargetPicker>(); }
    engine::RefArray* pickupPreTargets(BattleCharacter* executor, CharacterCommand* command) override;
    engine::RefArray* targetsForAlone(CharacterCommand* command, engine::RefArray* candidates,
                                      BattleCharacter* chosen) override;
    virtual engine::RefArray* targetsForAloneEnemies(CharacterCommand* command, engine::RefArray* candidates,
                                                     BattleCharacter* chosen);
};
