#pragma once

#include "battle/BattleEnemy.h"
#include "devtools/TestBattleCharacter.h"

// The enemy of the test battles. In the first wave it keeps to level-1 commands for its
// first three turns, except in the command test.
class TestBattleEnemy : public TestBattleCharacter<BattleEnemy> {
public:
    static TestBattleEnemy* createWithCharacterNumber(unsigned number) {
        return createNumbered<TestBattleEnemy>(number, false);
    }

    engine::RefArray* getExecutableCommands() const override;
};
