#pragma once

#include "battle/BattleTargetPicker.h"

// Recovery commands: the own side; a single target is the marked one, else the lowest HP share.
class RecoveryTargetPicker : public BattleTargetPicker {
public:
    static RecoveryTargetPicker* create() { return engine::createWith<RecoveryTargetPicker>(); }
    engine::RefArray* pickupPreTargets(BattleCharacter* executor, CharacterCommand* command) override;
    engine::RefArray* targetsForAlone(CharacterCommand* command, engine::RefArray* candidates,
                                      BattleCharacter* chosen) override;
};
