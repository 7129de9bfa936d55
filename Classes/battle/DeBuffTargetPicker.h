#pragma once

#include "battle/BattleTargetPicker.h"

// Debuff commands (strip raising buffs): the other side; without a marked target, every candidate carrying a lowering buff, else one random candidate.
class DeBuffTargetPicker : public BattleTargetPicker {
public:
    static DeBuffTargetPicker* create() { return engine::createWith<DeBuffTargetPicker>(); }
    engine::RefArray* targetsForAlone(CharacterCommand* command, engine::RefArray* candidates,
                                      BattleCharacter* chosen) override;
};
