/*
 * Checks how character and command records are read from dictionaries, bounded, saved and
 * restored. A test feeds setupWithData a few keys and reads the getters, or sends a record through
 * saveData, restoredLoadData and setupWithData again and compares the two saves. Values are
 * bounded while being read, so a restored save obeys the same limits as data from the server.
 * Further tests cover command patterns by turn, lookups by effect type, and the default and blank
 * commands that fill a command list.
 */
#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "app/data/SaveData.h"
#include "battle/Character.h"
#include "battle/BattleEnums.h"
#include "battle/CharacterCommand.h"

using engine::RefDict;
using engine::RefObject;

namespace {

using Characters = BattleTest;

// Starts from a new record each time, so a key missing from the dictionary shows the value a fresh
// Character ends up with after setup.
Character* recordFrom(RefDict* d) {
    Character* c = Character::create();
    c->setupWithData(d);
    return c;
}

// The value is a function rather than an object: the table is initialised before the tests run,
// and the engine object should be created during the test that uses it.
struct ClampCase {
    const char* key;
    RefObject* (*value)();
    int (*read)(const Character*);
    int expected;
};

// Two or more rows for a key mark its limits: move stays within 1 to 2 and rare within 0 to 99.
// The first command id is raised to at least 1 while the second may be 0, and hp is kept even when
// negative. A text is read up to its first non-digit, so "77x" gives 77.
const ClampCase kIntClamps[] = {
    {"atk", []() -> RefObject* { return I(0); }, [](const Character* c) { return c->getAttack(); }, 1},
    {"atk", []() -> RefObject* { return I(500); }, [](const Character* c) { return c->getAttack(); }, 500},
    {"def", []() -> RefObject* { return I(12000); }, [](const Character* c) { return c->getDefense(); }, 9999},
    {"def", []() -> RefObject* { return S("77x"); }, [](const Character* c) { return c->getDefense(); }, 77},
    {"re", []() -> RefObject* { return I(-3); }, [](const Character* c) { return c->getRecovery(); }, 1},
    {"move", []() -> RefObject* { return I(0); }, [](const Character* c) { return c->getMove(); }, 1},
    {"move", []() -> RefObject* { return I(3); }, [](const Character* c) { return c->getMove(); }, 2},
    {"move", []() -> RefObject* { return I(2); }, [](const Character* c) { return c->getMove(); }, 2},
    {"m_command_id1", []() -> RefObject* { return I(0); },
     [](const Character* c) { return c->getCommandMasterID(1); }, 1},
    {"m_command_id2", []() -> RefObject* { return I(0); },
     [](const Character* c) { return c->getCommandMasterID(2); }, 0},
    {"hp", []() -> RefObject* { return I(-40); }, [](const Character* c) { return c->getOrgHP(); }, -40},
    {"attribute", []() -> RefObject* { return I(0); }, [](const Character* c) { return c->getAttribute(); }, 1},
    {"attribute", []() -> RefObject* { return I(5); }, [](const Character* c) { return c->getAttribute(); }, 5},
    {"rare", []() -> RefObject* { return I(2000000000); }, [](const Character* c) { return c->getRarity(); }, 99},
    {"rare", []() -> RefObject* { return I(-2000000000); }, [](const Character* c) { return c->getRarity(); }, 0},
    {"rare", []() -> RefObject* { return I(4); }, [](const Character* c) { return c->getRarity(); }, 4},
};

TEST_F(Characters, IntegerStatsAreClampedToTheirRanges) {
    for (const ClampCase& c : kIntClamps) {
        // Each record holds just the key under test, so a failure points to that key's own limit.
        Character* record = recordFrom(dict({{c.key, c.value()}}));
        EXPECT_EQ(c.read(record), c.expected) << c.key;
    }
}

// Same layout as ClampCase, with float results. The comparison is exact, which works because the
// expected numbers are the limits themselves or values a float holds exactly.
struct RealCase {
    const char* key;
    RefObject* (*value)();
    float (*read)(const Character*);
    float expected;
};

// spd is held within -9999 to 150 and size within 0 to 100, while mp_max passes 900 through
// unchanged. Texts are parsed, so "42.5" is accepted where an integer object is not.
const RealCase kRealClamps[] = {
    {"spd", []() -> RefObject* { return R(200.0f); }, [](const Character* c) { return c->getAgility(); }, 150.0f},
    {"spd", []() -> RefObject* { return R(-20000.0f); }, [](const Character* c) { return c->getAgility(); }, -9999.0f},
    {"spd", []() -> RefObject* { return S("42.5"); }, [](const Character* c) { return c->getAgility(); }, 42.5f},
    // An integer object is no real: it reads 0.
    {"spd", []() -> RefObject* { return I(80); }, [](const Character* c) { return c->getAgility(); }, 0.0f},
    {"size", []() -> RefObject* { return R(150.0f); }, [](const Character* c) { return c->getSize(); }, 100.0f},
    {"size", []() -> RefObject* { return R(-1.0f); }, [](const Character* c) { return c->getSize(); }, 0.0f},
    {"mp_max", []() -> RefObject* { return R(900.0f); }, [](const Character* c) { return c->getOrgMPMax(); }, 900.0f},
};

TEST_F(Characters, RealStatsAreReadStrictlyAndClamped) {
    for (const RealCase& c : kRealClamps) {
        Character* record = recordFrom(dict({{c.key, c.value()}}));
        EXPECT_EQ(c.read(record), c.expected) << c.key;
    }
}

TEST_F(Characters, BossBlockIsReadOnlyWithIsBoss) {
    // Without is_boss the given 5, 30 and -5 are not read at all. Costs and attack count still go
    // through their lower limit of 1, but point has no such limit and stays 0.
    Character* plain = recordFrom(dict({{"atk_cost2", I(5)}, {"point", I(30)}, {"atk_num", I(-5)}}));
    EXPECT_EQ(plain->getAttackCost2(), 1);  // untouched 0, then clamped
    EXPECT_EQ(plain->getAttackCountMax(), 1);
    EXPECT_EQ(plain->getPoint(), 0);

    // With is_boss the same keys count. Attack costs are held within 1 to 10, so 11 becomes 10, 0
    // becomes 1 and 4 stays, and the attack count of -5 is raised to 1.
    Character* boss = recordFrom(dict({{"is_boss", I(1)}, {"atk_cost1", I(11)}, {"atk_cost2", I(0)},
                                       {"atk_cost3", I(4)}, {"atk_num", I(-5)}, {"point", I(30)}, {"mana", I(7)},
                                       {"drop_item_type", I(5)}, {"drop_item_rare", I(3)}}));
    EXPECT_EQ(boss->getBossFlag(), 1);
    EXPECT_EQ(boss->getAttackCost1(), 10);
    EXPECT_EQ(boss->getAttackCost2(), 1);
    EXPECT_EQ(boss->getAttackCost3(), 4);
    EXPECT_EQ(boss->getAttackCountMax(), 1);
    EXPECT_EQ(boss->getPoint(), 30);
    EXPECT_EQ(boss->getMana(), 7);
    EXPECT_EQ(boss->getDropItemRare(), 3);
}

TEST_F(Characters, ServerCountsAreBoundedFromTheServerAndFromASave) {
    Character* boss = recordFrom(dict({{"is_boss", I(1)}, {"atk_num", I(2000000000)}, {"point", I(1)}, {"mana", I(1)}}));
    EXPECT_EQ(boss->getAttackCountMax(), Character::kMaxAttackCount);
    // The full way of a save: write the record to a dictionary, turn that back into server form,
    // and set up a new record from it. The limit must hold at the end of this way too.
    Character* restored = recordFrom(boss->restoredLoadData(boss->saveData()->getDataDictionary()));
    EXPECT_EQ(restored->getAttackCountMax(), Character::kMaxAttackCount);
    EXPECT_EQ(recordFrom(dict({{"is_boss", I(1)}, {"atk_num", I(2)}}))->getAttackCountMax(), 2);

    struct Case {
        int num;
        int cost;
        int hits;
        int keptCost;
    };
    // The cost is bounded on both sides, so -2000000000 becomes -kMaxCost and 0 is left alone. The
    // number of hits is cut to kMaxExeCount, and the small counts 2 and 1 pass unchanged.
    const Case cases[] = {{3000000, 2000000000, CharacterCommand::kMaxExeCount, CharacterCommand::kMaxCost},
                          {2, -2000000000, 2, -CharacterCommand::kMaxCost},
                          {1, 0, 1, 0}};
    for (const Case& c : cases) {
        CharacterCommand* command = CharacterCommand::create();
        command->setupWithData(dict({{"id", I(5)}, {"num", I(c.num)}, {"cost", I(c.cost)}}));
        EXPECT_EQ(command->getExeCount(), c.hits) << c.num;
        EXPECT_EQ(command->getCost(), c.keptCost) << c.cost;
        // A save written before the bound restores bounded too.
        RefDict* saved = command->saveData()->getDataDictionary();
        // The command's own save already holds the bounded count, so the raw number is written
        // over it. Otherwise the restore would have nothing left to bound.
        saved->set("num", I(c.num));
        CharacterCommand* back = CharacterCommand::create();
        back->setupWithData(command->restoredLoadData(saved));
        EXPECT_EQ(back->getExeCount(), c.hits) << c.num;
    }
}

TEST_F(Characters, FriendFlagTakesBooleansAndFixedTexts) {
    // Texts are matched exactly, so "TRUE" in capitals is refused. The integer 1 is refused too,
    // although the text "1" is accepted.
    const std::pair<RefObject* (*)(), bool> cases[] = {
        {[]() -> RefObject* { return B(true); }, true},   {[]() -> RefObject* { return S("yes"); }, true},
        {[]() -> RefObject* { return S("1"); }, true},    {[]() -> RefObject* { return S("no"); }, false},
        {[]() -> RefObject* { return S("TRUE"); }, false}, {[]() -> RefObject* { return I(1); }, false},
    };
    for (const auto& c : cases) EXPECT_EQ(recordFrom(dict({{"is_friend", c.first()}}))->getFriendFlag(), c.second);
}

TEST_F(Characters, CommandPatternsSkipNonPositiveEntriesAndRepeatByPeriod) {
    // Keys are turns and values are command ids. Turns 0 and -3 are dropped for the key and turn 4
    // for its id of 0, which leaves 1 with 501 and 10 with 510, the latter given as text.
    Character* record = recordFrom(dict({{"command_pattern", dict({{"1", I(501)},
                                                                   {"0", I(502)},
                                                                   {"-3", I(503)},
                                                                   {"4", I(0)},
                                                                   {"10", S("510")}})}}));
    ASSERT_EQ(record->getCommandPatterns().size(), 2u);
    struct Case {
        int turn, period, expectedId;  // 0: none
    };
    // The turn is folded into the period counting from 1: turn 11 with period 10 gives (11 - 1) %
    // 10 + 1 = 1, so 501, and turn 20 gives 10, so 510. A turn or period of 0 finds nothing.
    const Case cases[] = {{1, 10, 501}, {11, 10, 501}, {20, 10, 510}, {10, 10, 510}, {0, 10, 0},
                          {5, 10, 0},   {1, 0, 0},     {21, 20, 501}, {10, 20, 510}};
    for (const Case& c : cases) {
        auto pattern = record->getCommandPatternByExecuteTurn(c.turn, c.period);
        EXPECT_EQ(pattern ? pattern->commandId : 0, c.expectedId) << c.turn << "/" << c.period;
    }
    // A record that was never set up has no patterns and answers with nothing, even for a valid
    // turn and period.
    EXPECT_FALSE(Character::create()->getCommandPatternByExecuteTurn(1, 10));
}

TEST_F(Characters, LookupsByEffectType) {
    // The types follow the key order atk, def, re, spd as 1 to 4. For ailments 1 is doku, 2 is
    // mahi and 4 is sekika.
    Character* record = recordFrom(dict({{"def_atk", I(15)}, {"def_spd", I(-5)}, {"def_doku", I(20)},
                                         {"def_mahi", I(-10)}, {"def_sekika", I(70)}, {"dv_atk", I(50)},
                                         {"dv_re", I(-8)}, {"dw_def", R(30.0f)}}));
    EXPECT_EQ(record->getBuffDefenseByType(1), 15);
    EXPECT_EQ(record->getBuffDefenseByType(4), 0);  // negative reads 0
    // Type 5 lies past the four buff types and reads 0 instead of failing, as type 0 does for the
    // debuff wait below.
    EXPECT_EQ(record->getBuffDefenseByType(5), 0);
    EXPECT_EQ(record->getAbnormalDefenseByType(1), 20);
    EXPECT_EQ(record->getAbnormalDefenseByType(2), 0);
    EXPECT_EQ(record->getAbnormalDefenseByType(4), 70);
    EXPECT_EQ(record->getAbnormalDefenseByType(5), 0);  // regeneration
    EXPECT_EQ(record->getDeBuffValueByType(1), 50);
    // Debuff values may be negative, so they are not raised to 0 the way the defence values are.
    EXPECT_EQ(record->getDeBuffValueByType(3), -8);  // kept
    EXPECT_EQ(record->getDeBuffWaitByType(2), 30.0f);
    EXPECT_EQ(record->getDeBuffWaitByType(0), 0.0f);
}

TEST_F(Characters, DebuffParametersKeepTheirValueWhenAbsent) {
    Character* record = recordFrom(dict({{"dv_atk", I(50)}, {"dw_spd", R(12.0f)}}));
    // A second setup on the same record. It names dv_def alone, so the attack value and the speed
    // wait from the first setup must survive.
    record->setupWithData(dict({{"dv_def", I(9)}}));
    EXPECT_EQ(record->getDebuffValueAttack(), 50);
    EXPECT_EQ(record->getDebuffValueDefense(), 9);
    EXPECT_EQ(record->getDebuffWaitSpeed(), 12.0f);
}

TEST_F(Characters, SetupCommandsReplacesBlanksAndFallsBackToDefault) {
    CharacterCommand* first = services.addCommand(11);
    // The master holds a command of its own under the blank id. The record must not take that
    // object over, which the pointer comparison below checks.
    CharacterCommand* blankId = services.addCommand(CharacterCommand::ID_BLANK);
    Character* record = Character::create();
    record->setupCommands(array({first, blankId}));
    ASSERT_EQ(record->getCommands()->count(), 2u);
    EXPECT_EQ(record->getCommands()->at(0), first);
    auto* blank = record->getCommands()->atAs<CharacterCommand>(1);
    EXPECT_NE(blank, blankId);
    EXPECT_EQ(blank->getName(), "Blank");
    EXPECT_EQ(blank->getIdling(), "idling-attack");

    // An empty list replaces the earlier commands, and the record then gets the default command,
    // so the list does not end up empty.
    record->setupCommands(array({}));
    ASSERT_EQ(record->getCommands()->count(), 1u);
    auto* fallback = record->getCommands()->atAs<CharacterCommand>(0);
    EXPECT_EQ(fallback->getName(), "Default");
    EXPECT_EQ(fallback->getKind(), COMMAND_KIND_COMMAND);
    EXPECT_EQ(fallback->getWait(), 120.0f);
    EXPECT_EQ(fallback->getWaitBack(), 3.0f);
    // The default command has id 1 and is found by it, while command 11 from the earlier list is
    // gone.
    EXPECT_EQ(record->getCommandByID(1), fallback);
    EXPECT_EQ(record->getCommandByID(11), nullptr);

    record->setCommands(array({}));
    EXPECT_EQ(record->getCommands()->count(), 1u);

    // Nothing usable (ids the master does not know, or the never-usable id): the default alone.
    CharacterCommand* never = services.addCommand(CharacterCommand::ID_EMPTY);
    // A blank keeps its slot next to a usable command, as in the first call. Blanks and the
    // never-usable command on their own do not count, so three entries shrink to one default.
    record->setupCommands(array({blankId, never, blankId}));
    ASSERT_EQ(record->getCommands()->count(), 1u);
    EXPECT_EQ(record->getCommands()->atAs<CharacterCommand>(0)->getName(), "Default");
}

TEST_F(Characters, CommandReadsKeysAndTakesItsIdAsEffectFile) {
    // An effect file id of 0 means the command's own id is used, here 42. The status "mahi" is an
    // ailment and sets no buff type, and the damage of 300 makes the command one of fixed damage.
    CharacterCommand* c = services.addCommand(
        42, {{"effect_file_id", I(0)}, {"status", S("mahi")}, {"damage", I(300)}, {"per", R(35.5f)}});
    EXPECT_EQ(c->getEffectFileID(), 42);
    EXPECT_EQ(c->getAdditionalAbnormalEffectType(), 2);
    EXPECT_EQ(c->getAdditionalBuffEffectType(), 0);
    EXPECT_TRUE(c->isAdditionalEffect());
    EXPECT_TRUE(c->isFixedDamage());
    EXPECT_EQ(c->getPercentage(), 35.5f);

    // The codes are matched in lower case and in full. "transform", "ATK" and an empty text all
    // give type 0, which stands for no buff.
    const std::pair<const char*, int> buffCodes[] = {{"atk", 1}, {"def", 2}, {"re", 3}, {"spd", 4},
                                                     {"transform", 0}, {"ATK", 0}, {"", 0}};
    for (const auto& code : buffCodes) {
        CharacterCommand* cmd = CharacterCommand::create();
        cmd->setupWithData(dict({{"status", S(code.first)}}));
        EXPECT_EQ(cmd->getAdditionalBuffEffectType(), code.second) << code.first;
    }
}

TEST_F(Characters, CommandSaveRoundTripFillsMissingTexts) {
    CharacterCommand* c = services.addCommand(7, {{"wait_back", R(2.5f)}, {"status", S("doku")}, {"buf", I(-15)}});
    RefDict* saved = c->saveData()->getDataDictionary();
    CharacterCommand* back = CharacterCommand::create();
    back->setupWithData(c->restoredLoadData(saved));
    // Saving the restored command must give the same keys in the same order with the same texts,
    // so a field lost or reformatted on the way would fail here.
    EXPECT_TRUE(sameSave(saved, back->saveData()->getDataDictionary()));

    // A save that holds nothing but an id. The name and idling texts are filled in, while the
    // status stays empty, because a filled one could add an effect to the command.
    RefDict* bare = c->restoredLoadData(dict({{"id", S("3")}}));
    CharacterCommand* restored = CharacterCommand::create();
    restored->setupWithData(bare);
    EXPECT_EQ(restored->getName(), "Default");
    EXPECT_EQ(restored->getIdling(), "idling");
    EXPECT_EQ(restored->getStatusEffect(), "");

    CharacterCommand* blank = CharacterCommand::createBlank();
    CharacterCommand* blankBack = CharacterCommand::create();
    blankBack->setupWithData(blank->restoredLoadData(blank->saveData()->getDataDictionary()));
    // A blank's idling text differs from the "idling" that is filled in for a missing one, so this
    // shows that the stored text was used.
    EXPECT_EQ(blankBack->getIdling(), "idling-attack");
    EXPECT_EQ(blankBack->getID(), CharacterCommand::ID_BLANK);
}

// Sets a wide range of keys to non-default values, so that a field dropped by saving or restoring
// changes the result. Point and mana are parameters because the caller needs bosses with and
// without rewards.
RefDict* fullRecord(int point, int mana) {
    RefDict* d = plainRecord();
    const std::pair<const char*, int> ints[] = {
        {"atk_type", 3},  {"flee", 4},       {"rare", 5},      {"cri", 12},       {"atk_atr1", 10},
        {"atk_atr6", 60}, {"atk_doku", 7},   {"atk_sekika", 9}, {"def_atr3", 33},  {"def_doku", 20},
        {"def_sekika", 40}, {"def_atk", 5},  {"def_spd", 6},   {"dv_atk", 50},    {"dv_spd", -4},
        {"m_command_id10", 99}, {"is_boss", 1}, {"atk_cost1", 3}, {"atk_cost2", 4}, {"atk_cost3", 5},
        {"atk_num", 2},   {"drop_item_type", 5}, {"drop_item_id", 77}, {"drop_item_rare", 2},
        {"transformation_command_id", 900}};
    for (const auto& e : ints) d->set(e.first, I(e.second));
    d->set("point", I(point));
    d->set("mana", I(mana));
    d->set("is_friend", B(true));
    d->set("sboss_type", S("dragon"));
    d->set("dw_def", R(25.5f));
    // Turn 3 is put in before turn 1 on purpose: the patterns must keep the order of the
    // dictionary, not be sorted by turn.
    d->set("command_pattern", dict({{"3", I(900)}, {"1", I(901)}}));
    RefDict* next = plainRecord();
    next->set("name", S("dragon form"));
    next->set("hp_max", I(9000));
    d->set("transformation", next);
    return d;
}

TEST_F(Characters, SaveRestoreKeepsEveryFieldIncludingBossesWithoutRewards) {
    // The zero rewards matter: the boss block has to be saved because of the boss flag, not
    // because point or mana holds something.
    const std::pair<int, int> rewards[] = {{30, 7}, {0, 7}, {30, 0}, {0, 0}};
    for (const auto& reward : rewards) {
        Character* record = recordFrom(fullRecord(reward.first, reward.second));
        record->setupCommands(array({services.addCommand(1), services.addCommand(2)}));
        RefDict* saved = record->saveData()->getDataDictionary();
        // Saved values are texts, so the flag is read back as a StringValue.
        EXPECT_EQ(saved->getAs<engine::StringValue>("is_boss")->value(), "1");

        Character* copy = Character::createWithCharacter(record);
        ASSERT_NE(copy, nullptr);
        // The copy gets its command list from the original before the two saves are compared,
        // because the commands are part of what a record holds.
        copy->setupCommands(record->getCommands());
        EXPECT_TRUE(sameSave(saved, copy->saveData()->getDataDictionary())) << reward.first << "/" << reward.second;
        EXPECT_EQ(copy->getBossFlag(), 1);
        EXPECT_EQ(copy->getAttackCost3(), 5);
        EXPECT_EQ(copy->getDropItemID(), 77);
        EXPECT_EQ(copy->getPoint(), reward.first);
        ASSERT_NE(copy->getTransformationData(), nullptr);
        EXPECT_EQ(copy->getTransformationData()->getOrgHPMax(), 9000);
        EXPECT_EQ(copy->getCommandPatterns().size(), 2u);
        // Turn 3 comes first, as it did in the source dictionary.
        EXPECT_EQ(copy->getCommandPatterns()[0].executeTurn, 3);
    }
}

TEST_F(Characters, SavesWithoutTheBossBlockStillLoad) {
    Character* record = recordFrom(fullRecord(0, 5));
    RefDict* saved = record->saveData()->getDataDictionary();
    // Taking these keys out of a fresh save gives the form of one that has no boss block at all.
    for (const char* key : {"is_boss", "atk_cost1", "atk_cost2", "atk_cost3", "atk_num", "point", "mana",
                            "drop_item_type", "drop_item_id", "drop_item_rare"}) {
        saved->remove(key);
    }
    Character* old = Character::create();
    old->setupWithData(record->restoredLoadData(saved));
    // The record loads as an ordinary character: the flag is 0, cost and attack count rest at
    // their minimum of 1, and stats outside the block, such as the attack of 120, are untouched.
    EXPECT_EQ(old->getBossFlag(), 0);
    EXPECT_EQ(old->getAttackCost1(), 1);
    EXPECT_EQ(old->getAttackCountMax(), 1);
    EXPECT_EQ(old->getAttack(), 120);
}

TEST_F(Characters, SavedAttributeIsNeverBelowOne) {
    Character* record = recordFrom(dict({{"attribute", I(0)}}));
    // The raising from 0 to 1 happens when the record is read, so the save already carries the
    // raised value as text.
    EXPECT_EQ(record->saveData()->getDataDictionary()->getAs<engine::StringValue>("attribute")->value(), "1");
}

TEST_F(Characters, DeeplyNestedTransformationsAreCut) {
    RefDict* d = dict({{"name", S("0")}});
    RefDict* inner = d;
    for (int i = 1; i < 40; ++i) {
        RefDict* next = dict({{"name", S(std::to_string(i))}});
        inner->set("transformation", next);
        inner = next;
    }
    Character* record = recordFrom(d);
    int depth = 0;
    for (Character* c = record; c->getTransformationData(); c = c->getTransformationData()) ++depth;
    EXPECT_LT(depth, 40);
    EXPECT_GT(depth, 0);
}

TEST_F(Characters, SetupForTestFillsTestValues) {
    Character* record = recordFrom(plainRecord());
    // Overwrites the stats read just before: HP goes from 500 to 999999 and the MP maximum from
    // 400 down to 100.
    record->setupForTest();
    EXPECT_EQ(record->getOrgHP(), 999999);
    EXPECT_EQ(record->getOrgMPMax(), 100.0f);
    EXPECT_EQ(record->getAttackCost2(), 10);
    EXPECT_EQ(record->getAttackCountMax(), 1);
}

TEST_F(Characters, DescriptionsListEverySavedValue) {
    RefDict* d = plainRecord();
    d->set("name", S("Knight of Grenmoor"));
    d->set("m_command_id10", I(4242));
    std::string text = recordFrom(d)->description();
    // The parts are samples of both labels and values. transformation_command_id is not set in the
    // dictionary, so a label must appear even for an unset field.
    for (const char* part : {"Knight of Grenmoor", "m_command_id10", "4242", "transformation_command_id", "commands"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    std::string command = CharacterCommand::createDefault()->description();
    // Reals are printed with six decimals, so the default wait_back of 3 appears as 3.000000.
    for (const char* part : {"Default", "wait_back", "3.000000", "idling-attack"}) {
        EXPECT_NE(command.find(part), std::string::npos) << part;
    }
}

}  // namespace

// The copy a command button keeps equals the command saved and restored, also for reals that
// the save's text rounds, an effect file taken from the id and counts past their bounds.
TEST_F(Characters, SavedCopyOfACommandEqualsItsSaveRestored) {
    // The first record fills many fields and gives reals with more digits than a float can hold.
    // The second has its own effect file id, a real close to the float maximum, a tiny one, and a
    // count and cost past their limits. The empty one covers the defaults.
    const std::vector<RefDict*> records = {
        dict({{"id", I(7)}, {"name", S("Fire#Wall")}, {"status", S("transform")}, {"idling", S("idle2")},
              {"wait", S("12.3456789")}, {"wait_back", S("-0.0000004")}, {"per", S("33.3333333")},
              {"effect_file_id", I(0)}, {"kind", I(2)}, {"type", I(3)}, {"lv", I(4)}, {"target", I(5)},
              {"num", I(6)}, {"atk_sum", I(70)}, {"atk", I(-8)}, {"buf", I(9)}, {"turn", I(10)},
              {"attribute", I(11)}, {"is_special", I(1)}, {"cost", I(12)}, {"damage", I(13)}}),
        dict({{"id", I(3)}, {"effect_file_id", I(44)}, {"wait", S("3e38")}, {"per", S("1e-7")},
              {"num", I(3000000)}, {"cost", I(-2000000000)}}),
        dict({}),
    };
    for (RefDict* record : records) {
        CharacterCommand* command = CharacterCommand::create();
        command->setupWithData(record);
        CharacterCommand* restored = CharacterCommand::create();
        // The long way through a save, which serves as the reference for the direct copy below.
        restored->setupWithData(command->restoredLoadData(command->saveData()->getDataDictionary()));
        CharacterCommand* copy = command->savedCopy();
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(sameSave(copy->saveData()->getDataDictionary(), restored->saveData()->getDataDictionary()));
        // Equal saves are not enough for reals, since two different floats can round to the same
        // text. The getters are therefore compared directly as well.
        EXPECT_EQ(copy->getWait(), restored->getWait());
        EXPECT_EQ(copy->getWaitBack(), restored->getWaitBack());
        EXPECT_EQ(copy->getPercentage(), restored->getPercentage());
        EXPECT_EQ(copy->getEffectFileID(), restored->getEffectFileID());
    }
}
