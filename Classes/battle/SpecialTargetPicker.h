#pragma once

#include "battle/BattleTargetPicker.h"

// Special commands (absorption): the other side; an enemy's single target is random.
class SpecialTargetPicker : public BattleTargetPicker {
public:
    static SpecialTargetPicker* create() { return engine::createWith<SpecialTargetPicker>(); }
    engine::RefArray* targetsForAlone(CharacterCommand* command, engine::RefArray* candidates,
                                      BattleCharacter* chosen) override;
    virtual engine::RefArray* targetsForAloneEnemies(CharacterCommand* command, engine::RefArray* candidates,
                                                     BattleCharacter* chosen);
};
