/*
 * Checks the test battle's unit and enemy models and the dummy records they are built from, with
 * no scene on screen. The fixture installs the battle view's manager factory; the character tests
 * then build a unit or an enemy from a number and a dummy record and read its getters after
 * setters, hits, buffs or turn counts. The later tests work on the dictionaries alone: a master
 * record is turned into a dummy record, which textAt and intAt read back from its "character_data"
 * part. The factory has to be in place before a battle system is asked for its test store.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/data/VQFileUtils.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/TestBattleEnemy.h"
#include "devtools/TestBattleUnit.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Plist.h"
#include "support/EngineTest.h"

using engine::RefDict;

namespace {

// Gives null when the key is absent or holds something other than text, so a test that reads
// value() also proves the stored type. The "character_data" dictionary itself has to exist.
engine::StringValue* textAt(RefDict* dummy, const char* key) {
    auto* data = static_cast<RefDict*>(dummy->get("character_data"));
    return dynamic_cast<engine::StringValue*>(data->get(key));
}
// The counterpart for integers: a number kept as text, such as "5", gives null here and not 5.
engine::IntValue* intAt(RefDict* dummy, const char* key) {
    auto* data = static_cast<RefDict*>(dummy->get("character_data"));
    return dynamic_cast<engine::IntValue*>(data->get(key));
}

class TestCharacters : public EngineTest {
protected:
    // The game's factory builds the test store; the model's defaults would not.
    void SetUp() override {
        EngineTest::SetUp();
        // The factory is handed over by address, so it has to stay alive as a fixture member for
        // as long as it is installed.
        BattleManagerFactory::install(&factory);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Uninstalled last, because the member dies with the fixture and the static pointer would
        // otherwise outlive it.
        BattleManagerFactory::install(nullptr);
    }
    BattleViewManagerFactory factory;
    // Each call makes a new unit numbered 1, so changes to one test's unit do not reach another's.
    TestBattleUnit* unit() {
        TestBattleUnit* u = TestBattleUnit::createWithCharacterNumber(1);
        u->setupWithData(TestBattleUnit::createDummyData(1));
        return u;
    }
    // The assertion ends only this helper when it fails; the calling test runs on and then fails
    // on its own checks.
    void writeBossList(RefDict* list) {
        std::string dir = VQFileUtils::writablePathForApp() + "boss_conf";
        VQFileUtils::createDirectory(dir);
        ASSERT_TRUE(engine::Plist::dictToFile(list, dir + "/sboss_type_list.plist", 0644));
    }
    // Mixes text, integer and float values and has no name, so one record covers each conversion
    // and the fallback. Callers get a fresh dictionary and may change it freely.
    static RefDict* masterRecord() {
        RefDict* r = RefDict::create();
        r->set("id", engine::StringValue::create("321"));
        r->set("atk_type", engine::IntValue::create(4));
        r->set("rare", engine::StringValue::create("5"));
        r->set("size", engine::IntValue::create(2));
        r->set("move", engine::FloatValue::create(2.0f));
        r->set("attribute", engine::StringValue::create("3"));
        return r;
    }
};

TEST_F(TestCharacters, SetUpForEndlessHPAtTheNormalSpeed) {
    TestBattleUnit* u = unit();
    EXPECT_EQ(u->getCharacterType(), BattleCharacter::CHARACTER_TYPE_UNIT);
    EXPECT_EQ(u->getHP(), 999999);
    EXPECT_EQ(u->getHPMax(), 999999);
    EXPECT_EQ(u->getTestATSpeed(), 0.0005f);
    EXPECT_EQ(u->getTestAgility(), u->getAgility());
    EXPECT_EQ(u->getCharacterData()->getAttackCountMax(), 1);
    EXPECT_EQ(u->getCharacterData()->getAttackCost2(), 10);
    TestBattleEnemy* e = TestBattleEnemy::createWithCharacterNumber(7);
    EXPECT_EQ(e->getCharacterType(), BattleCharacter::CHARACTER_TYPE_ENEMY);
}

TEST_F(TestCharacters, HitsNeverLowerHPButAFallenOneStillDies) {
    TestBattleUnit* u = unit();
    u->receiveDamage(500000);
    EXPECT_EQ(u->getHP(), 999999);
    EXPECT_TRUE(u->isAlive());
    u->setHP(0);
    // The hit itself takes nothing off; it is the HP of 0 set before it that makes this one fatal.
    // With HP left at 999999 the same call keeps the unit alive.
    u->receiveDamage(10);
    EXPECT_FALSE(u->isAlive());
}

TEST_F(TestCharacters, ProgressSpeedFromTheTestAgilityAndSpeed) {
    TestBattleUnit* u = unit();
    u->setTestAgility(50.0f);
    // The speed is the distance from the agility to 150, times the AT speed: 150 - 50 = 100, and
    // 100 x 0.0005 = 0.05.
    EXPECT_FLOAT_EQ(u->getProgressSpeed(), 100.0f * 0.0005f);
    u->setTestATSpeed(-1.0f);  // unset counts as the normal factor
    EXPECT_FLOAT_EQ(u->getProgressSpeed(), 100.0f * 0.0005f);
    u->setTestATSpeed(0.002f);
    u->setTestAgility(150.0f);
    // At agility 150 the distance is 0 and 0.1 takes its place, giving 0.0002; a speed of 0 would
    // leave the wait standing still.
    EXPECT_FLOAT_EQ(u->getProgressSpeed(), 0.1f * 0.002f);  // never 0
    u->setTestAgility(400.0f);
    // The bounds are -9999 and 150: 400 comes back as 150, and -20000 further down as -9999.
    EXPECT_EQ(u->getAgilityWithApplyBuffEffect(), 150.0f);
    u->setTestAgility(-20000.0f);
    EXPECT_EQ(u->getAgilityWithApplyBuffEffect(), -9999.0f);
    u->setTestAgility(100.0f);
    BattleBuffEffect* fast = BattleBuffEffect::create(BUFF_EFFECT_TYPE_SPEED);
    fast->setEffectValue(100);
    fast->setEffectiveTurn(3);
    u->addBuffEffect(fast);
    EXPECT_EQ(u->getAgilityWithApplyBuffEffect(), 150.0f);  // 200 after the buff, bounded
}

TEST_F(TestCharacters, WaitUpdateKeepsHowFarTheWaitWent) {
    TestBattleUnit* u = unit();
    u->setWait(300.0f);
    float steps = u->updateWait(10.0f);
    // The value returned by updateWait is also kept on the unit, where the gauge test's progress
    // label reads it.
    EXPECT_EQ(u->getTestProgressWait(), steps);
    EXPECT_GT(steps, 0.0f);
}

TEST_F(TestCharacters, ForcedCommandBecomesTheOnlyCommand) {
    TestBattleUnit* u = unit();
    EXPECT_EQ(u->getSelectedCommand(), nullptr);
    CharacterCommand* c = CharacterCommand::createDefault();
    u->setSelectedCommand(c);
    EXPECT_EQ(u->getSelectedCommand(), c);
    ASSERT_EQ(u->getCharacterData()->getCommands()->count(), 1u);
    EXPECT_EQ(u->getCharacterData()->getCommands()->at(0), c);
    // No command clears the selection and keeps the record's list.
    u->setSelectedCommand(nullptr);
    EXPECT_EQ(u->getSelectedCommand(), nullptr);
    ASSERT_EQ(u->getCharacterData()->getCommands()->count(), 1u);
    EXPECT_EQ(u->getCharacterData()->getCommands()->at(0), c);
}

TEST_F(TestCharacters, NoSelectedCommandKeepsTheRecordsOwnList) {
    TestBattleUnit* u = unit();
    engine::RefArray* own = engine::RefArray::create();
    own->append(CharacterCommand::createDefault());
    own->append(CharacterCommand::createDefault());
    u->getCharacterData()->setCommands(own);
    u->setSelectedCommand(nullptr);
    EXPECT_EQ(u->getCharacterData()->getCommands()->count(), 2u);
}

TEST_F(TestCharacters, FirstWaveEnemyKeepsToEasyCommandsForThreeTurns) {
    TestBattleEnemy* e = TestBattleEnemy::createWithCharacterNumber(7);
    e->setupWithData(TestBattleUnit::createDummyData(7));
    engine::RefArray* hard = engine::RefArray::create();
    // Makes two commands, id 12 at level 2 and id 13 at level 3, and none at level 1, so an enemy
    // held to easy commands has nothing to choose.
    for (int level : {2, 3}) {
        CharacterCommand* c = CharacterCommand::create();
        RefDict* d = RefDict::create();
        d->set("id", engine::IntValue::create(10 + level));
        d->set("lv", engine::IntValue::create(level));
        c->setupWithData(d);
        hard->append(c);
    }
    e->getCharacterData()->setCommands(hard);
    e->chargeMP(400.0f);
    // Null, not an empty list, means that no command can be used. Between the three checks only
    // the turn count is raised, so the change at turn 3 comes from the turn and not from the MP.
    EXPECT_EQ(e->getExecutableCommands(), nullptr);  // elapsed turn 1
    e->countupElapsedTurn();
    EXPECT_EQ(e->getExecutableCommands(), nullptr);  // 2
    e->countupElapsedTurn();
    ASSERT_NE(e->getExecutableCommands(), nullptr);  // 3
    // Back to the early turns, where the list was null before; the two commands found below are
    // therefore owed to the debug type alone.
    e->resetElapsedTurn();
    BattleSystem::sharedSystem()->changeManagerToDebug();
    auto* store = static_cast<BattleDebugDataManager*>(BattleSystem::sharedSystem()->getDataManager());
    store->setDebugType(BattleDebugDataManager::DEBUG_TYPE_COMMAND);
    EXPECT_EQ(e->getExecutableCommands()->count(), 2u);  // the command test offers all
}

TEST_F(TestCharacters, DummyDataCarriesTheNumberAsText) {
    RefDict* dummy = TestBattleUnit::createDummyData(5);
    ASSERT_NE(textAt(dummy, "m_card_id"), nullptr);
    EXPECT_EQ(textAt(dummy, "m_card_id")->value(), "5");
    EXPECT_EQ(textAt(dummy, "atk_type")->value(), "5");
    EXPECT_EQ(textAt(dummy, "name")->value(), "dummy");
}

TEST_F(TestCharacters, MasterRecordGivesIntegersAndAnEmptyNameWhenMissing) {
    // The text "321" and the integer 4 both have to come out as integers, unlike the plain dummy
    // record, which carries its number as text.
    RefDict* dummy = TestBattleUnit::createDummyDataWithMasterData(masterRecord());
    EXPECT_EQ(intAt(dummy, "m_card_id")->value(), 321);
    EXPECT_EQ(intAt(dummy, "atk_type")->value(), 4);
    EXPECT_EQ(intAt(dummy, "rare")->value(), 5);
    EXPECT_EQ(intAt(dummy, "size")->value(), 2);
    EXPECT_EQ(intAt(dummy, "move")->value(), 0);  // neither integer nor text
    EXPECT_EQ(intAt(dummy, "attribute")->value(), 3);
    EXPECT_EQ(textAt(dummy, "name")->value(), "");  // never a null entry
    EXPECT_EQ(textAt(dummy, "sboss_type")->value(), "");
    RefDict* named = masterRecord();
    named->set("name", engine::StringValue::create("Gale"));
    EXPECT_EQ(textAt(TestBattleUnit::createDummyDataWithMasterData(named), "name")->value(), "Gale");
    EXPECT_EQ(TestBattleUnit::createDummyDataWithMasterData(nullptr), nullptr);
}

TEST_F(TestCharacters, SpecialBossTypeFromTheDownloadedList) {
    RefDict* list = RefDict::create();
    // The list is keyed by the record's id as text. Id "321" finds "dragon", the integer id 400
    // finds a dictionary and id 999 finds nothing; the last two both end as an empty type.
    list->set("321", engine::StringValue::create("dragon"));
    list->set("400", RefDict::create());  // not a text: ignored
    writeBossList(list);
    EXPECT_EQ(textAt(TestBattleUnit::createDummyDataWithMasterData(masterRecord()), "sboss_type")->value(), "dragon");
    RefDict* other = masterRecord();
    other->set("id", engine::IntValue::create(400));
    EXPECT_EQ(textAt(TestBattleUnit::createDummyDataWithMasterData(other), "sboss_type")->value(), "");
    other->set("id", engine::IntValue::create(999));
    EXPECT_EQ(textAt(TestBattleUnit::createDummyDataWithMasterData(other), "sboss_type")->value(), "");
    TestBattleUnit::setupSpecialBossConfig(nullptr);  // ignored
}

}  // namespace
