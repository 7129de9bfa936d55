/*
 * Checks how units and enemies take their places and target rates from the formation tables, and
 * which commands an enemy may use on a given turn. Units are added to the fake services' party and
 * enemies come from a wave appended there, so setupBattleStart finds them through the services.
 * Formation tables are read as table[count][place], both counted from 1, and come from a file or
 * else from built-in values. The command tests vary the wave index, the elapsed turns and the
 * battle type.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "BattleTestSupport.h"
#include "battle/BattleData.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleUnit.h"
#include "engine/platform/Plist.h"

using engine::RefArray;
using engine::RefDict;

namespace {

class UnitsAndEnemies : public BattleTest {
protected:
    // The unit joins the party before it is returned, so a setupBattleStart called on it sees a
    // party that already includes it.
    BattleUnit* addUnit(unsigned number) {
        BattleUnit* u = BattleUnit::createWithCharacterNumber(number);
        u->setupWithData(characterSetup(plainRecord()));
        services.units->append(u);
        return u;
    }

    // vs_num and the length of vss must agree, hence the one parameter. Waves are found by their
    // position, so with the default index 0 the first wave built is the running one.
    BattleData* waveOf(int enemies) {
        RefArray* vss = RefArray::create();
        for (int i = 0; i < enemies; ++i) vss->append(characterSetup(plainRecord()));
        BattleData* wave = BattleData::create();
        wave->setupWithData(dict({{"vs_num", I(enemies)}, {"vss", vss}}));
        services.waves->append(wave);
        return wave;
    }

    void writeFormations(const char* file, RefDict* formations) {
        std::string bytes;
        // ASSERT_TRUE returns from this helper alone, not from the calling test, and needs a
        // function that returns void. After a failure here no file is written and the test goes
        // on.
        ASSERT_TRUE(engine::Plist::dictToBytes(dict({{"Formations", formations}}), bytes));
        env.writeAsset(std::string("formations/") + file, bytes);
    }
};

TEST_F(UnitsAndEnemies, PartyOfSixPutsTheBenchOffTheField) {
    // All six join before any is set up, so that each setup sees the full party.
    for (unsigned n = 1; n <= 6; ++n) addUnit(n);
    for (engine::RefObject* o : *services.units) static_cast<BattleUnit*>(o)->setupBattleStart();
    // The five places on the field share 100 equally, 20 each. The sixth gets 0 and so has no part
    // in a draw by rate.
    for (unsigned n = 1; n <= 5; ++n) EXPECT_EQ(services.units->atAs<BattleUnit>(n - 1)->getTargetRate(), 20) << n;
    EXPECT_EQ(services.units->atAs<BattleUnit>(5)->getTargetRate(), 0);
    BattleCharacter::FormationTable table = BattleUnit::makeFormationsData();
    EXPECT_EQ(table[6][6].position.x, -200.0f);
    EXPECT_EQ(table[4][4].position.y, 45.0f);
    EXPECT_EQ(table[3][7].targetRate, 0);  // a missing place reads (0, 0) and rate 0
    EXPECT_EQ(table[3][7].position.x, 0.0f);
}

TEST_F(UnitsAndEnemies, EnemiesMirrorThePartyAndShareTheirRates) {
    BattleData* wave = waveOf(3);
    for (engine::RefObject* o : *wave->getEnemies()) static_cast<BattleEnemy*>(o)->setupBattleStart();
    // 100 does not divide evenly by three, so the first place takes the remainder: 34 + 33 + 33 =
    // 100.
    EXPECT_EQ(wave->getEnemyByNumber(7)->getTargetRate(), 34);
    EXPECT_EQ(wave->getEnemyByNumber(8)->getTargetRate(), 33);
    EXPECT_EQ(wave->getEnemyByNumber(9)->getTargetRate(), 33);
    BattleCharacter::FormationTable units = BattleUnit::defaultFormationsData();
    BattleCharacter::FormationTable enemies = BattleEnemy::defaultFormationsData();
    for (int count = 1; count <= 6; ++count) {
        for (int place = 1; place <= count; ++place) {
            // Enemies are mirrored across a width of 600, so a unit place at x 100 becomes 500.
            // Place 6 is the exception: it stays at -200 for both sides, where mirroring would
            // give 600 + 200 = 800.
            float expected = place == 6 ? -200.0f : 600.0f - units[count][place].position.x;
            EXPECT_EQ(enemies[count][place].position.x, expected) << count << "/" << place;
            EXPECT_EQ(enemies[count][place].position.y, units[count][place].position.y);
            EXPECT_EQ(enemies[count][place].targetRate, units[count][place].targetRate);
        }
    }
}

TEST_F(UnitsAndEnemies, FormationFileReplacesTheBuiltInTableWhole) {
    // The key is the number of characters as text, and each inner array is x, y and rate for one
    // place in order. The text under "3" is not a list, so that count is skipped without spoiling
    // the rest.
    writeFormations("units.plist", dict({{"2", array({array({R(10.5f), R(20.0f), I(70)}), array({R(30.0f), R(40.0f), I(30)})})},
                                         {"3", S("not a list")}}));
    BattleCharacter::FormationTable table = BattleUnit::makeFormationsData();
    // One row means nothing was merged: the built-in rows for the other counts are gone as well.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[2][1].position.x, 10.5f);
    EXPECT_EQ(table[2][1].targetRate, 70);
    EXPECT_EQ(table[2][2].targetRate, 30);
    // Each unit is set up as it joins, so unit 1 does so in a party of one. The file has no row
    // for that count, and its rate is 0.
    for (unsigned n = 1; n <= 3; ++n) addUnit(n)->setupBattleStart();
    EXPECT_EQ(services.units->atAs<BattleUnit>(0)->getTargetRate(), 0);
    // The enemies keep theirs.
    EXPECT_EQ(BattleEnemy::makeFormationsData().size(), 6u);
}

TEST_F(UnitsAndEnemies, FormationDictionariesWithoutFormationsGiveNothing) {
    EXPECT_TRUE(BattleCharacter::makeFormationsFromDictionary(nullptr).empty());
    // The key is case-sensitive, so "formations" is not found. The next line has the right key but
    // a list where a dictionary belongs.
    EXPECT_TRUE(BattleCharacter::makeFormationsFromDictionary(dict({{"formations", dict({})}})).empty());
    EXPECT_TRUE(BattleCharacter::makeFormationsFromDictionary(dict({{"Formations", array({})}})).empty());
    writeFormations("enemies.plist", dict({}));
    EXPECT_EQ(BattleEnemy::makeFormationsData().size(), 6u);  // empty file: built-in table
}

TEST_F(UnitsAndEnemies, FormationRatesBeyondTheIntRangeSaturate) {
    // Converting a float outside the int range is undefined in C++, so the rate has to be bounded
    // before the conversion. 1e20 and -1e20 exceed it on either side.
    RefDict* file = dict({{"Formations", dict({{"2", array({array({R(1), R(2), R(1e20f)}),
                                                            array({R(3), R(4), R(-1e20f)})})}})}});
    BattleCharacter::FormationTable table = BattleCharacter::makeFormationsFromDictionary(file);
    EXPECT_EQ(table[2][1].targetRate, INT_MAX);
    EXPECT_EQ(table[2][2].targetRate, INT_MIN);
}

class EnemyCommands : public UnitsAndEnemies {
protected:
    // Commands (base + 1) to (base + 3) of the given levels.
    BattleEnemy* enemyWithLevels(int base, int a, int b, int c) {
        services.addCommand(base + 1, {{"lv", I(a)}});
        services.addCommand(base + 2, {{"lv", I(b)}});
        services.addCommand(base + 3, {{"lv", I(c)}});
        BattleEnemy* e = BattleEnemy::createWithCharacterNumber(7);
        RefDict* record = plainRecord();
        for (int i = 1; i <= 3; ++i) record->set(("m_command_id" + std::to_string(i)).c_str(), I(base + i));
        record->set("m_command_id4", I(-1));
        record->set("mp", R(250.0f));
        e->setupWithData(characterSetup(record));
        return e;
    }

    static std::vector<int> ids(RefArray* commands) {
        std::vector<int> out;
        for (engine::RefObject* o : engine::each(commands)) out.push_back(static_cast<CharacterCommand*>(o)->getID());
        return out;
    }
};

TEST_F(EnemyCommands, FirstWaveOpensWithLevelOneCommands) {
    BattleEnemy* e = enemyWithLevels(0, 1, 2, 1);
    EXPECT_EQ(ids(e->getExecutableCommands()), (std::vector<int>{1, 3}));
    // The enemy starts on turn 1, so this call moves it to turn 2, where the level 2 command is
    // still held back.
    e->countupElapsedTurn();
    EXPECT_EQ(ids(e->getExecutableCommands()), (std::vector<int>{1, 3}));
    e->countupElapsedTurn();  // turn 3
    EXPECT_EQ(ids(e->getExecutableCommands()), (std::vector<int>{1, 2, 3}));

    BattleEnemy* later = enemyWithLevels(10, 2, 2, 1);
    // No stage is set, so this value is the running wave index. In the second wave the level 2
    // commands are open from the first turn.
    services.waveIndexWithoutStage = 1;
    EXPECT_EQ(ids(later->getExecutableCommands()), (std::vector<int>{11, 12, 13}));
    services.waveIndexWithoutStage = 0;
    BattleEnemy* strong = enemyWithLevels(20, 2, 3, 4);
    // Back in the first wave, with levels 2, 3 and 4, no command qualifies, and the answer is null
    // rather than an empty list.
    EXPECT_EQ(strong->getExecutableCommands(), nullptr);
}

TEST_F(EnemyCommands, PvPEnemiesUseWhatTheirManaAffords) {
    services.setBattleType(BattleStageData::BATTLE_TYPE_PVP);
    // At level 5 the first-wave rule would hold back all three commands. Here the 250 MP decide
    // instead: they cover commands 1 and 2 but not 3.
    BattleEnemy* e = enemyWithLevels(0, 5, 5, 5);
    EXPECT_EQ(e->getMP(), 250.0f);
    EXPECT_EQ(ids(e->getExecutableCommands()), (std::vector<int>{1, 2}));
    // Elapsed turns open nothing further, since the MP have not changed.
    for (int turn = 0; turn < 5; ++turn) e->countupElapsedTurn();
    EXPECT_EQ(ids(e->getExecutableCommands()), (std::vector<int>{1, 2}));
}

TEST_F(UnitsAndEnemies, KindsCarryTheirTypeAndPlace) {
    // The number alone decides the starting place: 6 is the bench, while 5 is the last on the
    // field.
    EXPECT_EQ(BattleUnit::createWithCharacterNumber(6)->getPositionStatus(), BattleCharacter::POSITION_STATUS_BENCH);
    EXPECT_EQ(BattleUnit::createWithCharacterNumber(5)->getPositionStatus(), BattleCharacter::POSITION_STATUS_FIELD);
    BattleEnemy* dummy = BattleEnemy::createDummyWithCharacterNumber(9);
    EXPECT_EQ(dummy->getPositionStatus(), BattleCharacter::POSITION_STATUS_PLACEHOLDER);
    EXPECT_EQ(dummy->getCharacterType(), BattleCharacter::CHARACTER_TYPE_ENEMY);
    EXPECT_EQ(dummy->getATStatus(), BattleCharacter::AT_STATUS_CHARGING);
    // 6 is the last unit number and 7 the first enemy number.
    EXPECT_TRUE(BattleCharacter::isUnitNumber(6));
    EXPECT_FALSE(BattleCharacter::isUnitNumber(7));
    EXPECT_FALSE(dummy->isUnit());
}

}  // namespace
