#pragma once

#include "battle/BattleCharacter.h"

// An enemy (character type 2), numbered 7, 8, ... in its wave's order.
class BattleEnemy : public BattleCharacter {
public:
    static BattleEnemy* createWithCharacterNumber(unsigned number);
    static BattleEnemy* createDummyWithCharacterNumber(unsigned number);
    // From "formations/enemies.plist", or the built-in table.
    static FormationTable makeFormationsData();
    static FormationTable defaultFormationsData();

    bool initWithCharacterNumber(unsigned number) override;
    bool initDummyWithCharacterNumber(unsigned number) override;
    // Also takes the target rate of its place for the running wave's size.
    void setupBattleStart() override;
    // In the first wave's turns 1 and 2 only level-1 commands; in player versus player only
    // the commands its MP affords.
    engine::RefArray* getExecutableCommands() const override;
};
