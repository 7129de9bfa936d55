#pragma once

#include "battle/BattleTargetPicker.h"

// Attack commands: the other side; an enemy's single and multi targets are drawn over equal rates (the best choice in player-versus-player).
class AttackTargetPicker : public BattleTargetPicker {
public:
    static AttackTargetPicker* create() { return engine::createWith<AttackTargetPicker>(); }
    engine::RefArray* targetsForAlone(CharacterCommand* command, engine::RefArray* candidates,
                                      BattleCharacter* chosen) override;
    engine::RefArray* targetsForMulti(CharacterCommand* command, engine::RefArray* candidates,
                                      BattleCharacter* chosen) override;
    virtual engine::RefArray* targetsForAloneEnemies(CharacterCommand* command, engine::RefArray* candidates,
                                                     BattleCharacter* chosen);
    virtual engine::RefArray* targetsForMultiEnemies(CharacterCommand* command, engine::RefArray* candidates,
                                                     BattleCharacter* chosen);
};
