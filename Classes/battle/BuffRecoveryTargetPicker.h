#pragma once

#include "battle/BattleTargetPicker.h"

// Debuff cures: the own side with the base choices. No command type makes it.
class BuffRecoveryTargetPicker : public BattleTargetPicker {
public:
    static BuffRecoveryTargetPicker* create() { return engine::createWith<BuffRecoveryTargetPicker>(); }
    engine::RefArray* pickupPreTargets(BattleCharacter* executor, CharacterCommand* command) override;
};
