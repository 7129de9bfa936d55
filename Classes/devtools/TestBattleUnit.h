#pragma once

#include "battle/BattleUnit.h"
#include "devtools/TestBattleCharacter.h"

namespace engine {
class RefDict;
}

// The party unit of the test battles. Its static builders of dummy character
// dictionaries also serve production code (the download screen's walking character and
// the test set-ups of the data store), so the class is in every build.
class TestBattleUnit : public TestBattleCharacter<BattleUnit> {
public:
    static TestBattleUnit* createWithCharacterNumber(unsigned number) {
        return createNumbered<TestBattleUnit>(number, false);
    }

    // The dummy dictionary with "m_card_id" and "atk_type" the decimal text of number.
    static engine::RefDict* createDummyData(int number);
    // The dummy dictionary with name, card id, attack type, rarity, size, move and attribute
    // of one character-master record, and its special-boss type; null for a null record.
    static engine::RefDict* createDummyDataWithMasterData(engine::RefDict* record);
    // "sboss_type" from the downloaded special-boss list ("boss_conf/sboss_type_list.plist"
    // under the app's writable path) by the dictionary's card id; left as it is otherwise.
    static void setupSpecialBossConfig(engine::RefDict* characterData);
};
