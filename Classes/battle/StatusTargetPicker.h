#pragma once

#include "battle/BattleTargetPicker.h"

// Ailment commands: regeneration goes to the own side, any other ailment to the other; a unit's single target prefers candidates above half HP.
class StatusTargetPicker : public BattleTargetPicker {
public:
    static StatusTargetPicker* create() { return engine::createWith<StatusTargetPicker>(); }
    engine::RefArray* pickupPreTargets(BattleCharacter* executor, CharacterCommand* command) override;
    engine::RefArray* targetsForAlone(CharacterCommand* command, engine::RefArray* candidates,
                                      BattleCharacter* chosen) override;
    virtual engine::RefArray* targetsForAloneUnits(CharacterCommand* command, engine::RefArray* candidates,
                                                   BattleCharacter* chosen);
    virtual engine::RefArray* targetsForAloneEnemies(CharacterCommand* command, engine::RefArray* candidates,
                                                     BattleCharacter* chosen);
};
