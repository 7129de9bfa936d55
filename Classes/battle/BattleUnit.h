#pragma once

#include "battle/BattleCharacter.h"

// A party unit (character type 1), numbered 1-6 in party order.
class BattleUnit : public BattleCharacter {
public:
    static BattleUnit* createWithCharacterNumber(unsigned number);
    static BattleUnit* createDummyWithCharacterNumber(unsigned number);
    // From "formations/units.plist", or the built-in table.
    static FormationTable makeFormationsData();
    static FormationTable defaultFormationsData();

    bool initWithCharacterNumber(unsigned number) override;
    bool initDummyWithCharacterNumber(unsigned number) override;
    // Also takes the target rate of its place for the party's size.
    void setupBattleStart() override;
    // Also asks the battle for a unit change.
    void die() override;
};
