#pragma once

#include "battle/BattleTargetPicker.h"

// Ailment cures: the own side; a single target is the marked one, else a random ailing candidate (any candidate when none ails).
class StatusRecoveryTargetPicker : public BattleTargetPicker {
public:
    static StatusRecoveryTargetPicker* create() { return engine::createWith<StatusRecoveryTargetPicker>(); }
    engine::RefArray* pickupPreTargets(BattleCharacter* executor, CharacterCommand* command) override;
    engine::RefArray* targetsForAlone(CharacterCommand* command, engine::RefArray* candidates,
                                      BattleCharacter* chosen) override;
};
