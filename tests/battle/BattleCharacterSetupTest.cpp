/*
 * Builds units and enemies from setup dictionaries and checks the state they start a battle with,
 * then saves them and compares a copy built from the save. A server record gives the base values,
 * and entries beside it in the dictionary, such as wait or hp with hp_max, take precedence. On the
 * save path, saveData writes text, restoredLoadData turns it into typed values,
 * restoredLoadDataFast lays a quick save over those, and setupWithData runs again on a new
 * character. Waits and HP also depend on the running wave, the wave index and the debug switches,
 * so tests set these first.
 */
#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "app/GermanLocale.h"
#include "app/data/DebugSwitches.h"
#include "app/data/SaveData.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleData.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleUnit.h"
#include "battle/Character.h"

using engine::RefArray;
using engine::RefDict;

namespace {

class CharacterSetup : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // An id that the services don't know becomes a blank command, and a blank is not a usable
        // slot. Without these four ids, the case further down that expects 400 MP from slots 1, 2,
        // 3, 4 would find no usable slot.
        for (int id = 1; id <= 4; ++id) services.addCommand(id);
    }

    // Creation fixes the kind and the number, and setupWithData then fills in the state. The
    // number matters to the tests: 1 to 5 take field start waits here, 6 is the bench, and enemies
    // start at 7.
    template <class T>
    T* make(unsigned number, RefDict* setup) {
        T* c = T::createWithCharacterNumber(number);
        c->setupWithData(setup);
        return c;
    }

    // Leaves one wave in the services, so a second call in the same test replaces the first wave.
    // The wave must be in place before a start wait is asked for, since that is when its list is
    // read.
    BattleData* runningWave(const char* startWaits) {
        BattleData* wave = BattleData::create();
        wave->setupWithData(dict({{"vs_num", I(1)}, {"start_waits", S(startWaits)}}));
        services.waves->removeAll();
        services.waves->append(wave);
        return wave;
    }

    // Restores a character of the same kind and number from a full save (and a quick one).
    template <class T>
    T* restored(T* original, RefDict* quick = nullptr) {
        // saveData returns null for a character with number 0, so the original needs a real
        // number. The conversion step can't be left out: the save holds strings, while setup takes
        // typed values.
        RefDict* full = original->restoredLoadData(original->saveData()->getDataDictionary());
        if (quick) full = original->restoredLoadDataFast(quick, full);
        return make<T>(original->getCharacterNumber(), full);
    }
};

// The record's hp of 320 is below its hp_max of 500, which shows that current and maximum values
// are read separately and that setup doesn't fill the gauge. A new character starts on turn 1, not
// 0.
TEST_F(CharacterSetup, ServerEntryTakesHPAndMPFromTheRecord) {
    RefDict* record = plainRecord();
    record->set("hp", I(320));
    record->set("mp", R(150.0f));
    BattleUnit* u = make<BattleUnit>(1, characterSetup(record));
    EXPECT_EQ(u->getHP(), 320);
    EXPECT_EQ(u->getHPMax(), 500);
    EXPECT_EQ(u->getMP(), 150.0f);
    EXPECT_EQ(u->getMPMAX(), 400.0f);
    EXPECT_EQ(u->getWait(), 0.0f);
    EXPECT_EQ(u->getElapsedTurn(), 1);
    EXPECT_FALSE(u->isAddedBuffEffect());
    EXPECT_FALSE(u->isAddedAbnormalEffect());
    EXPECT_EQ(u->getCharacterType(), BattleCharacter::CHARACTER_TYPE_UNIT);
}

// Values beside the record replace it pair by pair. With hp 10 alone the unit keeps the record's
// 500 of 500; with hp 10 and hp_max 20 it gets 10 of 20, while MP stays at the record's 100 of
// 400. The mp and mp_max pair follows the same rule independently.
TEST_F(CharacterSetup, HPAndMPPairsAreUsedOnlyTogether) {
    struct Case {
        // A lambda without captures converts to this plain function pointer, so a case's
        // dictionary is built when the loop reaches it, not when the table is initialised.
        RefDict* (*setup)();
        int hp, hpMax;
        float mp, mpMax;
    };
    const Case cases[] = {
        {[] { return dict({{"character_data", plainRecord()}, {"hp", I(10)}}); }, 500, 500, 100.0f, 400.0f},
        {[] { return dict({{"character_data", plainRecord()}, {"hp", I(10)}, {"hp_max", I(20)}}); }, 10, 20,
         100.0f, 400.0f},
        {[] { return dict({{"character_data", plainRecord()}, {"mp", R(250.0f)}}); }, 500, 500, 100.0f, 400.0f},
        {[] { return dict({{"character_data", plainRecord()}, {"mp", R(250.0f)}, {"mp_max", R(300.0f)}}); }, 500,
         500, 250.0f, 300.0f},
    };
    for (const Case& c : cases) {
        BattleUnit* u = make<BattleUnit>(1, c.setup());
        EXPECT_EQ(u->getHP(), c.hp);
        EXPECT_EQ(u->getHPMax(), c.hpMax);
        EXPECT_EQ(u->getMP(), c.mp);
        EXPECT_EQ(u->getMPMAX(), c.mpMax);
    }
}

// When mp_max is not usable, the maximum is 100 for each slot up to the last usable one. An mp_max
// of 500 with ids {1, 2, -1, -1} gives 2 * 100 = 200. A value inside the band stands even if the
// slots would give less: 250 with a single usable slot stays 250, not 100.
TEST_F(CharacterSetup, MPMaxOutsideItsBandFollowsTheLastUsableSlot) {
    struct Case {
        float mpMax;
        int ids[4];
        float expected;
    };
    const Case cases[] = {
        {0.0f, {1, 2, 3, 4}, 400.0f},   {0.0f, {1, -1, -1, -1}, 100.0f}, {500.0f, {1, 2, -1, -1}, 200.0f},
        {0.0f, {1, -1, -1, 77}, 100.0f},  // an unknown id is a blank, not usable
        {250.0f, {1, -1, -1, -1}, 250.0f},
    };
    for (const Case& c : cases) {
        RefDict* record = plainRecord();
        record->set("mp_max", R(c.mpMax));
        for (int i = 0; i < 4; ++i) record->set(("m_command_id" + std::to_string(i + 1)).c_str(), I(c.ids[i]));
        BattleUnit* u = make<BattleUnit>(1, characterSetup(record));
        EXPECT_EQ(u->getMPMAX(), c.expected) << c.mpMax;
    }
}

#ifdef VQ_DEV_TOOLS  // a release build has no switches to honour
// Making units die fast has two halves: the unit gets 1 HP, and the enemy gets a start wait of
// 101, just above the 100 at which a character is ready. The unit keeps its usual 200 at battle
// start. BATTLE_MP_MAX fills the gauge to 400 instead of the record's 100.
TEST_F(CharacterSetup, DebugSwitchesShortenTheFight) {
    runningWave("");
    DebugSwitches::setOn(DebugSwitches::BATTLE_UNIT_DEAD_FAST, true);
    DebugSwitches::setOn(DebugSwitches::BATTLE_MP_MAX, true);
    BattleUnit* u = make<BattleUnit>(1, characterSetup(plainRecord()));
    BattleEnemy* e = make<BattleEnemy>(7, characterSetup(plainRecord()));
    EXPECT_EQ(u->getHP(), 1);
    EXPECT_EQ(e->getHP(), 500);
    EXPECT_EQ(u->getMP(), 400.0f);
    u->setupBattleStart();
    e->setupBattleStart();
    EXPECT_EQ(e->getWait(), 101.0f);
    EXPECT_EQ(u->getWait(), 200.0f);

    // The tutorial crosses the other way.
    u->setupStartWaitByTuto();
    e->setupStartWaitByTuto();
    EXPECT_EQ(u->getWait(), 101.0f);
    EXPECT_EQ(e->getWait(), 220.0f);

    DebugSwitches::setOn(DebugSwitches::BATTLE_UNIT_DEAD_FAST, false);
    DebugSwitches::setOn(DebugSwitches::BATTLE_ENEMY_KILL_FAST, true);
    // A new enemy is made so that its whole setup runs with the kill switch on; the earlier one
    // was set up without it and had 500 HP.
    BattleEnemy* weak = make<BattleEnemy>(7, characterSetup(plainRecord()));
    EXPECT_EQ(weak->getHP(), 1);
}
#endif

#ifdef VQ_DEV_TOOLS
// The two switches don't cancel each other. With both on, the battle start and the tutorial start
// agree on 101 for both sides, unlike the single switch, where one side keeps its longer wait.
TEST_F(CharacterSetup, BothFastSwitchesGiveBothSidesOneHPAndTheFirstMove) {
    runningWave("");
    DebugSwitches::setOn(DebugSwitches::BATTLE_UNIT_DEAD_FAST, true);
    DebugSwitches::setOn(DebugSwitches::BATTLE_ENEMY_KILL_FAST, true);
    BattleUnit* u = make<BattleUnit>(1, characterSetup(plainRecord()));
    BattleEnemy* e = make<BattleEnemy>(7, characterSetup(plainRecord()));
    EXPECT_EQ(u->getHP(), 1);
    EXPECT_EQ(e->getHP(), 1);
    u->setupBattleStart();
    e->setupBattleStart();
    EXPECT_EQ(u->getWait(), 101.0f);
    EXPECT_EQ(e->getWait(), 101.0f);
    u->setupStartWaitByTuto();
    e->setupStartWaitByTuto();
    EXPECT_EQ(u->getWait(), 101.0f);
    EXPECT_EQ(e->getWait(), 101.0f);
}
#endif

// Stands outside the VQ_DEV_TOOLS guard, so it is compiled in both kinds of build. The switches
// are turned on first and the release mode after them, and the unit still gets the record's 500 HP
// and 100 MP.
TEST_F(CharacterSetup, ReleaseBuildsIgnoreDebugSwitches) {
    DebugSwitches::setOn(DebugSwitches::BATTLE_UNIT_DEAD_FAST, true);
    DebugSwitches::setOn(DebugSwitches::BATTLE_MP_MAX, true);
    DebugSwitches::simulateReleaseBuildForTests(true);
    BattleUnit* u = make<BattleUnit>(1, characterSetup(plainRecord()));
    EXPECT_EQ(u->getHP(), 500);
    EXPECT_EQ(u->getMP(), 100.0f);
}

// The wave's list serves characters by their place on their own side, and those past its end fall
// back to a formula on their number. Unit 2 gets 200 + 12 * 1 = 212, bench unit 6 gets 200 + 12 *
// 5 = 260, and enemy 8 gets 206 + 12 * 1 = 218.
TEST_F(CharacterSetup, StartWaitsComeFromTheRunningWave) {
    runningWave("1,10#2,5");  // party [210], enemies [205]
    BattleUnit* first = make<BattleUnit>(1, characterSetup(plainRecord()));
    BattleUnit* second = make<BattleUnit>(2, characterSetup(plainRecord()));
    BattleUnit* bench = make<BattleUnit>(6, characterSetup(plainRecord()));
    BattleEnemy* e7 = make<BattleEnemy>(7, characterSetup(plainRecord()));
    BattleEnemy* e8 = make<BattleEnemy>(8, characterSetup(plainRecord()));
    // The list type is spelled out because units and enemies have different pointer types, from
    // which no common element type can be deduced.
    for (BattleCharacter* c : std::initializer_list<BattleCharacter*>{first, second, bench, e7, e8}) c->setupStartWait();
    EXPECT_EQ(first->getWait(), 210.0f);
    EXPECT_EQ(second->getWait(), 212.0f);  // past the list: 200 + 12 (n - 1)
    EXPECT_EQ(bench->getWait(), 260.0f);
    EXPECT_EQ(e7->getWait(), 205.0f);
    EXPECT_EQ(e8->getWait(), 218.0f);  // past the list: 206 + 12 (n - 7)

    BattleUnit* waiting = make<BattleUnit>(1, dict({{"character_data", plainRecord()}, {"wait", R(150.0f)}}));
    // A wait that came with the setup data survives the battle start. Without that, a resumed unit
    // 1 would jump from 150 to the wave's 210.
    waiting->setupBattleStart();
    EXPECT_EQ(waiting->getWait(), 150.0f);

    runningWave("");
    BattleUnit* fifth = make<BattleUnit>(5, characterSetup(plainRecord()));
    // Entering the battle also assigns a start wait: 200 + 12 * 4 = 248 for unit 5.
    fifth->enterBattle();
    EXPECT_EQ(fifth->getWait(), 248.0f);
}

// Some pairs of wave index and number have waits of their own, such as 120 for unit 1 in wave 0.
// Pairs without one use the ordinary formula: unit 2 in wave 3 gets 212, enemy 12 in wave 0 gets
// 206 + 12 * 5 = 266, and enemy 7 at index -1 gets 206.
TEST_F(CharacterSetup, TutorialStartWaitsByWaveAndNumber) {
    struct Case {
        int wave;
        unsigned number;
        float expected;
    };
    const Case cases[] = {{0, 1, 120.0f}, {0, 9, 160.0f}, {1, 7, 140.0f}, {2, 11, 260.0f}, {2, 6, 250.0f},
                          {3, 2, 212.0f}, {0, 12, 266.0f}, {-1, 7, 206.0f}};
    for (const Case& c : cases) {
        services.waveIndexWithoutStage = c.wave;
        // Both branches of the conditional need one type, hence the cast to the base class on the
        // unit's side.
        BattleCharacter* ch = c.number < 7 ? static_cast<BattleCharacter*>(make<BattleUnit>(c.number, characterSetup(plainRecord())))
                                           : make<BattleEnemy>(c.number, characterSetup(plainRecord()));
        // A wait already present doesn't hold here, unlike in setupBattleStart: 999 has to be
        // overwritten by the tutorial value.
        ch->setWait(999.0f);
        ch->setupTutoBattleStart(0);
        EXPECT_EQ(ch->getWait(), c.expected) << c.wave << "/" << c.number;
    }
}

BattleBuffEffect* turnBuff(BuffEffectType type, int value, int turns) {
    BattleBuffEffect* e = BattleBuffEffect::create(type);
    e->setEffectValue(value);
    e->setEffectiveTurn(turns);
    e->setPercentage(25.0f);
    return e;
}

// Every key that setupWithData reads back.
const char* const kRestoredKeys[] = {"character_number", "wait", "hp", "hp_max", "mp", "mp_max", "character_type",
                                     "elapsed_turn", "total_damage_of_stage", "transformation_status",
                                     "character_data", "buff_effects", "abnormal_effects"};

::testing::AssertionResult sameRestoredState(BattleCharacter* a, BattleCharacter* b) {
    RefDict* sa = a->saveData()->getDataDictionary();
    RefDict* sb = b->saveData()->getDataDictionary();
    for (const char* key : kRestoredKeys) {
        if (sa->has(key) != sb->has(key)) return ::testing::AssertionFailure() << key << " present on one side only";
        if (!sa->has(key)) continue;
        auto r = sameSave(sa->get(key), sb->get(key), key);
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

// Moves the fields away from their starting values first, so that a field lost in the save shows
// up as a default. The results follow from the steps: 500 - 123 = 377 HP, 100 + 77.5 = 177.5 MP,
// and turn 1 + 2 = 3.
TEST_F(CharacterSetup, FullSaveRestoresEveryField) {
    BattleUnit* u = make<BattleUnit>(3, characterSetup(plainRecord()));
    u->setWait(187.25f);
    u->receiveDamage(123);
    u->chargeMP(77.5f);
    u->countupElapsedTurn();
    u->countupElapsedTurn();
    u->addBuffEffect(turnBuff(BUFF_EFFECT_TYPE_ATTACK, 20, 2));
    u->addBuffEffect(turnBuff(BUFF_EFFECT_TYPE_SPEED, -15, 4));
    BattleAbnormalEffect* poison = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON);
    poison->setEffectiveTurn(3);
    poison->setEffectValue(9);
    u->addAbnormalEffect(poison);
    u->setStoppingWait(150.0f);

    RefDict* saved = u->saveData()->getDataDictionary();
    // Floats are written as text with six decimals. 187.25 and 77.5 are exact in binary, so the
    // comparisons can demand equality after the round trip.
    EXPECT_EQ(saved->getAs<engine::StringValue>("wait")->value(), "187.250000");
    EXPECT_EQ(saved->getAs<engine::StringValue>("positoin_status")->value(), "3");
    EXPECT_TRUE(saved->has("stopping_wait"));

    BattleUnit* back = restored(u);
    EXPECT_TRUE(sameRestoredState(u, back));
    EXPECT_EQ(back->getHP(), 377);
    EXPECT_EQ(back->getMP(), 177.5f);
    EXPECT_EQ(back->getElapsedTurn(), 3);
    EXPECT_EQ(back->getAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_POISON)->getEffectiveTurn(), 3);
    EXPECT_EQ(back->getAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_POISON)->getEffectiveWait(), 0.0f);
    EXPECT_EQ(back->getAddedBuffEffect(BUFF_EFFECT_TYPE_SPEED)->getEffectValue(), -15);
}

// Under a German locale, C number formatting writes a comma and parsing stops at a point, which
// would turn 187.250000 into 187. Writing and reading both happen while the locale object lives,
// so both directions are checked.
TEST_F(CharacterSetup, SavesAreTheSameUnderADecimalCommaLocale) {
    BattleUnit* u = make<BattleUnit>(1, characterSetup(plainRecord()));
    u->setWait(187.25f);
    u->chargeMP(12.5f);
    GermanLocale german;
    if (!german.available()) GTEST_SKIP() << "no German locale";
    RefDict* saved = u->saveData()->getDataDictionary();
    EXPECT_EQ(saved->getAs<engine::StringValue>("wait")->value(), "187.250000");
    BattleUnit* back = restored(u);
    EXPECT_EQ(back->getWait(), 187.25f);
    EXPECT_EQ(back->getMP(), 112.5f);
}

TEST_F(CharacterSetup, SaveWithoutHPTakesItFromTheRecord) {
    BattleUnit* u = make<BattleUnit>(1, characterSetup(plainRecord()));
    RefDict* saved = u->saveData()->getDataDictionary();
    saved->remove("hp");
    saved->remove("hp_max");
    // With both HP keys gone, the conversion fills them from the record inside the save, so setup
    // still receives a complete hp and hp_max pair.
    RefDict* typed = u->restoredLoadData(saved);
    EXPECT_EQ(typed->getAs<engine::IntValue>("hp")->value(), 500);
    EXPECT_EQ(typed->getAs<engine::IntValue>("hp_max")->value(), 500);
}

TEST_F(CharacterSetup, SaveWithoutEffectsLeavesTheirKeysOut) {
    BattleUnit* u = make<BattleUnit>(1, characterSetup(plainRecord()));
    RefDict* saved = u->saveData()->getDataDictionary();
    EXPECT_FALSE(saved->has("buff_effects"));
    EXPECT_FALSE(saved->has("abnormal_effects"));
    EXPECT_FALSE(saved->has("stopping_wait"));
    // Number 0 marks a character that can't be saved: both kinds of save return null, and callers
    // have to check before asking for the dictionary.
    EXPECT_EQ(BattleUnit::createWithCharacterNumber(0)->saveData(), nullptr);
    EXPECT_EQ(BattleUnit::createWithCharacterNumber(0)->saveDataFast(), nullptr);
}

TEST_F(CharacterSetup, BossesWithoutRewardsRestoreAsBosses) {
    // The pairs are point and mana, with at least one of them zero in each. The boss flag, attack
    // cost and drop type have to survive the save whatever the rewards are.
    const std::pair<int, int> rewards[] = {{0, 10}, {100, 0}, {0, 0}};
    for (const auto& reward : rewards) {
        RefDict* record = plainRecord();
        record->set("is_boss", I(1));
        record->set("atk_cost1", I(4));
        record->set("point", I(reward.first));
        record->set("mana", I(reward.second));
        record->set("drop_item_type", I(5));
        BattleEnemy* boss = make<BattleEnemy>(7, characterSetup(record));
        BattleEnemy* back = restored(boss);
        EXPECT_TRUE(back->isBoss()) << reward.first << "/" << reward.second;
        EXPECT_EQ(back->getCharacterData()->getAttackCost1(), 4);
        EXPECT_EQ(back->getCharacterData()->getDropItemType(), 5);
        EXPECT_TRUE(sameRestoredState(boss, back));
    }
}

TEST_F(CharacterSetup, QuickSaveOverridesTheFullSave) {
    BattleUnit* u = make<BattleUnit>(2, characterSetup(plainRecord()));
    u->addBuffEffect(turnBuff(BUFF_EFFECT_TYPE_DEFENSE, 30, 5));
    BattleAbnormalEffect* sleep = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_SLEEP);
    sleep->setEffectiveTurn(2);
    u->addAbnormalEffect(sleep);
    // The full save is converted before the later events, so it still holds 500 HP, turn 1 and
    // both effects. Taken afterwards, it would already agree with the quick save and the override
    // would prove nothing.
    RefDict* full = u->restoredLoadData(u->saveData()->getDataDictionary());

    // Later in the battle: damage taken, effects gone, time passed.
    u->receiveDamage(200);
    u->setWait(133.0f);
    // deBuffs removes raising buffs, and the defense buff of 30 is one; a lowering effect would
    // need recoveryBuffs.
    u->deBuffs();
    u->resetAbnormalEffects();
    u->countupElapsedTurn();
    RefDict* quick = u->saveDataFast()->getDataDictionary();
    EXPECT_FALSE(quick->has("character_data"));
    EXPECT_FALSE(quick->has("character_number"));
    EXPECT_TRUE(quick->has("buff_effects"));  // written empty, so the resume knows they are gone

    // The quick save has no record and no number, so it can't build a character alone. Laid over
    // the full save it gives 500 - 200 = 300 HP, turn 2 and empty effect lists that replace the
    // older ones.
    BattleUnit* back = make<BattleUnit>(2, u->restoredLoadDataFast(quick, full));
    EXPECT_EQ(back->getHP(), 300);
    EXPECT_EQ(back->getWait(), 133.0f);
    EXPECT_EQ(back->getElapsedTurn(), 2);
    EXPECT_FALSE(back->isAddedBuffEffect());
    EXPECT_FALSE(back->isAddedAbnormalEffect());
    EXPECT_TRUE(sameRestoredState(u, back));
}

// The saved status decides how a restored enemy comes back: due keeps the first form and refills
// HP, while transformed gives the second form. Command 61 is registered up front so that the
// second form's first slot resolves.
TEST_F(CharacterSetup, SavedTransformationsResume) {
    services.addCommand(61);
    RefDict* next = plainRecord();
    next->set("name", S("second form"));
    next->set("hp_max", I(3000));
    next->set("m_command_id1", I(61));
    RefDict* record = plainRecord();
    record->set("transformation", next);
    BattleEnemy* e = make<BattleEnemy>(7, characterSetup(record));

    // Due before the save: HP refilled, still the first form.
    e->setTransformationStatus(BattleCharacter::TRANSFORMATION_STATUS_DUE);
    e->receiveDamage(100);
    BattleEnemy* due = restored(e);
    EXPECT_EQ(due->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_DUE);
    EXPECT_EQ(due->getHP(), due->getHPMax());
    EXPECT_EQ(due->getCharacterData()->getName(), "hero");

    // A saved record that still carries its transformation is rebuilt through it.
    RefDict* saved = e->restoredLoadData(e->saveData()->getDataDictionary());
    // Status 2 is the transformed state, set here by hand on a save that still holds the first
    // form's record. Setup therefore has to switch to the nested record itself.
    saved->set("transformation_status", I(2));
    BattleEnemy* rebuilt = make<BattleEnemy>(7, saved);
    EXPECT_EQ(rebuilt->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_TRANSFORMED);
    EXPECT_EQ(rebuilt->getCharacterData()->getName(), "second form");

    // Transformed before the save: the saved record is the second form, and its HP stands.
    e->transform();
    e->receiveDamage(1000);
    BattleEnemy* back = restored(e);
    EXPECT_EQ(back->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_TRANSFORMED);
    EXPECT_EQ(back->getCharacterData()->getName(), "second form");
    EXPECT_EQ(back->getHP(), 2000);
    EXPECT_EQ(back->getCommand(0)->getID(), 61);
    EXPECT_TRUE(sameRestoredState(e, back));
}

// Setup itself runs the death path when HP is 0: the status becomes dead and a unit change is
// requested, without damage being dealt.
TEST_F(CharacterSetup, CharacterBelowOneHPStartsDead) {
    RefDict* record = plainRecord();
    record->set("hp", I(0));
    BattleUnit* u = make<BattleUnit>(1, characterSetup(record));
    EXPECT_FALSE(u->isAlive());
    EXPECT_EQ(u->getATStatus(), BattleCharacter::AT_STATUS_DEAD);
    EXPECT_TRUE(services.needChangeUnit);
}

// Out-of-range numbers are corrected, not rejected. The turn has a floor of 1 because counting
// starts there; stage damage, transformation status and wait have a floor of 0.
TEST_F(CharacterSetup, SetupValuesBelowTheirFloorsAreRaised) {
    BattleUnit* u = make<BattleUnit>(1, dict({{"character_data", plainRecord()},
                                              {"elapsed_turn", I(-3)},
                                              {"total_damage_of_stage", I(-50)},
                                              {"transformation_status", I(-1)},
                                              {"wait", R(-5.0f)}}));
    EXPECT_EQ(u->getElapsedTurn(), 1);
    EXPECT_EQ(u->getTotalDamageOfStage(), 0);
    EXPECT_EQ(u->getTransformationStatus(), 0);
    EXPECT_EQ(u->getWait(), 0.0f);
}

// Takes both a dummy unit and the dummy setup data. The expected numbers are written out here, so
// a change to the placeholder's stats has to be repeated in this test.
TEST_F(CharacterSetup, PlaceholderDataMakesAWeakStandIn) {
    BattleUnit* dummy = BattleUnit::createDummyWithCharacterNumber(4);
    dummy->setupWithData(BattleCharacter::createDummyData());
    EXPECT_EQ(dummy->getPositionStatus(), BattleCharacter::POSITION_STATUS_PLACEHOLDER);
    EXPECT_EQ(dummy->getHP(), 200);
    EXPECT_EQ(dummy->getAttack(), 83);
    EXPECT_EQ(dummy->getDefense(), 76);
    EXPECT_EQ(dummy->getRecovery(), 68);
    EXPECT_EQ(dummy->getAgility(), 0.0f);
    EXPECT_EQ(dummy->getCharacterData()->getAttackCost1(), 1);
    EXPECT_EQ(dummy->getCharacterData()->getPoint(), 1000);
    EXPECT_EQ(dummy->getCharacterData()->getName(), "dummy");
}

}  // namespace
