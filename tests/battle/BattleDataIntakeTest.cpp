/*
 * Pushes battle JSON through the data manager and checks it at each stage: refusal or storage of
 * the text, its conversion into setup dictionaries, the objects built from those, and the save
 * files that remain. Each test starts with saveBattleDataWithString or startBattle, since the
 * conversion and building steps read the stored text and not an argument. The save and delete
 * tests then tell full saves, quick saves, the JSON file and the posted result body apart. The
 * last fixture builds a battle from packaged assets and checks the conversion of master lists.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "BattleSystemTestSupport.h"
#include "app/data/GameSettings.h"
#include "app/server/PostData.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQJSON.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleStageData.h"
#include "battle/BattleUnit.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/Fixtures.h"

namespace {

using engine::RefArray;
using engine::RefDict;
class BattleDataIntakeTest : public BattleSystemTest {
protected:
    // The directory path has to end in its separator, because file names are appended to it
    // directly here and in the test battle below.
    std::string jsonPath() const { return data()->getSaveDirPath() + BattleDataManager::JSON_FILE; }
    bool stored() const { return engine::Files::shared().exists(jsonPath()); }
    // Reads through a SaveDataManager of its own, so the answer comes from disk and not from
    // anything the data manager still holds. A missing file, key or text all give an empty string.
    std::string storedText() {
        engine::RefPtr<SaveDataManager> saves = SaveDataManager::create();
        RefDict* file = saves->loadPlist(jsonPath());
        auto* text = file ? file->getAs<engine::StringValue>(BattleDataManager::JSON_KEY) : nullptr;
        return text ? text->value() : "";
    }
    // Gives null for an entry that is no dictionary or has no character_data. The text and integer
    // helpers accept that null, so a wrong entry shows up as a failed comparison and not as a
    // crash.
    RefDict* characterData(RefArray* entries, size_t i) {
        auto* entry = entries->atAs<RefDict>(i);
        return entry ? entry->getAs<RefDict>("character_data") : nullptr;
    }
    // The fallback differs from an empty string, so a key that is present with an empty text can
    // be told from a key that is absent.
    std::string text(RefDict* d, const char* key) {
        auto* v = d ? d->getAs<engine::StringValue>(key) : nullptr;
        return v ? v->value() : "<none>";
    }
    // The fallback is a number no test expects. Both 0 and -1 are real results here, so neither
    // could stand for a missing key.
    long long integer(RefDict* d, const char* key) {
        auto* v = d ? d->getAs<engine::IntValue>(key) : nullptr;
        return v ? v->value() : -12345;
    }
};

TEST_F(BattleDataIntakeTest, AValidBattleIsStoredUnchangedAndByteInvertedAtRest) {
    std::string json = fixture("battle_normal.json");
    // An empty text would equal the fallback of storedText, and the comparison below would then
    // prove nothing.
    ASSERT_FALSE(json.empty());
    ASSERT_TRUE(data()->saveBattleDataWithString(json));
    // The same file is read twice: through loadPlist it must give back the exact text, while its
    // raw bytes must not show the key.
    EXPECT_EQ(storedText(), json);
    std::string raw = engine::Fixtures::readFile(jsonPath());
    EXPECT_EQ(raw.find("7f3a9c21e4b0d5a8"), std::string::npos) << "the battle key is not readable at rest";
}

TEST_F(BattleDataIntakeTest, MalformedBattlesAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each entry but the first two alters an otherwise acceptable battle, so the altered fields
    // alone explain the refusal. A std::nullopt leaves the field out, which is a different case
    // from a null or a value of the wrong type. The wave that is no object also sets battle_count
    // to 2, so that the count matches the array and only the 3 inside it is at fault.
    const std::vector<Case> cases = {
        {"not JSON", "{\"key\":"},
        {"an array", "[1,2]"},
        {"error 9", battleJSON({{"error", "9"}})},
        {"no mys", battleJSON({{"mys", std::nullopt}})},
        {"mys an object", battleJSON({{"mys", "{\"a\":1}"}})},
        {"no commands", battleJSON({{"commands", std::nullopt}})},
        {"commands a text", battleJSON({{"commands", "\"none\""}})},
        {"no battles", battleJSON({{"battles", std::nullopt}})},
        {"battles null", battleJSON({{"battles", "null"}})},
        {"a wave without vss", battleJSON({{"battles", "[{\"vs_num\":1}]"}})},
        {"vss an object", battleJSON({{"battles", "[{\"vss\":{}}]"}})},
        {"a wave that is no object", battleJSON({{"battles", "[{\"vss\":[]},3]"}, {"battle_count", "2"}})},
        {"battle_count 0", battleJSON({{"battle_count", "0"}})},
        {"battle_count missing", battleJSON({{"battle_count", std::nullopt}})},
        {"battle_count above the waves", battleJSON({{"battle_count", "2"}})},
        {"battle_count negative", battleJSON({{"battle_count", "-1"}})},
    };
    for (const Case& c : cases) {
        // Without clearing, the message logged for an earlier case would satisfy the check for
        // this one.
        engine::Log::clear();
        EXPECT_FALSE(data()->saveBattleDataWithString(c.text)) << c.what;
        EXPECT_FALSE(stored()) << c.what;
        EXPECT_TRUE(engine::Log::contains("battle data refused")) << c.what;
    }
}

// The accepting side of the rules above: error 9 refuses a battle but error 1 does not, and mys,
// commands and vss must be arrays but may be empty. The last case has two waves and a battle_count
// of 2, the highest count that two waves allow.
TEST_F(BattleDataIntakeTest, OtherErrorCodesAndEmptyListsAreAccepted) {
    EXPECT_TRUE(data()->saveBattleDataWithString(battleJSON({{"error", "1"}})));
    EXPECT_TRUE(data()->saveBattleDataWithString(battleJSON({{"mys", "[]"}, {"commands", "[]"}})));
    EXPECT_TRUE(data()->saveBattleDataWithString(
        battleJSON({{"battles", "[{\"vss\":[]},{\"vss\":[]}]"}, {"battle_count", "2"}})));
}

TEST_F(BattleDataIntakeTest, TheStoredJSONBecomesSetupDictionaries) {
    ASSERT_TRUE(data()->saveBattleDataWithString(fixture("battle_normal.json")));
    RefDict* all = data()->createAllDataFromJSON();
    ASSERT_NE(all, nullptr);
    // The vectors are compared in order, so the sequence of the four keys counts as well as their
    // names.
    EXPECT_EQ(all->keys(), (std::vector<std::string>{"stage_data_dic", "commands", "mys", "battles"}));

    RefDict* stage = all->getAs<RefDict>("stage_data_dic");
    EXPECT_EQ(text(stage, "key"), "7f3a9c21e4b0d5a8");
    EXPECT_EQ(text(stage, "stage_name"), "Ember Pass \u2605") << "texts are unicode-decoded";
    EXPECT_EQ(text(stage, "leader_skill2"), "") << "a present empty text is kept";
    // Agrees with the three waves counted further down; a larger count would have been refused on
    // saving.
    EXPECT_EQ(integer(stage, "battle_count"), 3);
    EXPECT_EQ(integer(stage, "continue_limit"), 3);
    EXPECT_EQ(stage->getAs<RefArray>("sbosses")->count(), 1u);
    EXPECT_FALSE(stage->getAs<engine::BoolValue>("battle_ended")->value());
    EXPECT_FALSE(stage->has("loading_id"));

    RefArray* commands = all->getAs<RefArray>("commands");
    ASSERT_EQ(commands->count(), 9u);
    EXPECT_EQ(text(commands->atAs<RefDict>(1), "name"), "Cross\u30b9\u30e9\u30c3\u30b7\u30e5");
    EXPECT_FLOAT_EQ(commands->atAs<RefDict>(1)->getAs<engine::FloatValue>("wait")->value(), 140.0f);

    RefArray* party = all->getAs<RefArray>("mys");
    // Indexes 4 and 5 are the fifth and sixth places after conversion. As those two trade places,
    // the JSON itself lists Unit 6 before Unit 5.
    ASSERT_EQ(party->count(), 6u);
    EXPECT_EQ(text(characterData(party, 4), "name"), "Unit 5") << "the fifth and sixth entries swap";
    EXPECT_EQ(text(characterData(party, 5), "name"), "Unit 6");
    EXPECT_EQ(integer(characterData(party, 4), "hp"), 800) << "hp_now replaces hp";
    EXPECT_EQ(integer(characterData(party, 4), "hp_max"), 950);
    EXPECT_FLOAT_EQ(characterData(party, 0)->getAs<engine::FloatValue>("mp")->value(), 150.0f);
    EXPECT_TRUE(characterData(party, 3)->getAs<engine::BoolValue>("is_friend")->value());

    RefArray* waves = all->getAs<RefArray>("battles");
    ASSERT_EQ(waves->count(), 3u);
    RefArray* talk = waves->atAs<RefDict>(0)->getAs<RefArray>("speaks_start");
    ASSERT_EQ(talk->count(), 2u);
    // The doubled backslash in this literal is one backslash in the text, so the escape is still
    // there undecoded, unlike the one in stage_name.
    EXPECT_EQ(talk->atAs<engine::StringValue>(1)->value(), "Stay \\u2606 sharp.") << "talk lines stay as written";
    // The third wave's first enemy carries a second form. Its command id is an integer on the
    // character, while the wave's battle_end_command holds the same number as a text.
    RefDict* boss = characterData(waves->atAs<RefDict>(2)->getAs<RefArray>("vss"), 0);
    EXPECT_EQ(integer(boss, "transformation_command_id"), 3001);
    ASSERT_NE(boss->getAs<RefDict>("transformation"), nullptr);
    EXPECT_EQ(text(boss->getAs<RefDict>("transformation"), "name"), "Enemy 10");
    EXPECT_EQ(text(waves->atAs<RefDict>(2), "battle_end_command"), "3001");
}

TEST_F(BattleDataIntakeTest, CharacterConversionKeepsHPAndMPRules) {
    // One entry per rule. For "a", hp_now 120 becomes hp and the old hp of 500 becomes hp_max. For
    // "b", the given hp_max of 800 wins over that 500. For "c", mp_now is 0 and there is no mp, so
    // mp exists but mp_max has nothing to come from. The last two entries, an empty object and a
    // number, yield no character.
    std::string mys = "[{\"name\":\"a\",\"hp\":500,\"hp_now\":120},"
                      "{\"name\":\"b\",\"hp\":500,\"hp_now\":120,\"hp_max\":800},"
                      "{\"name\":\"c\",\"hp\":500,\"mp_now\":0},"
                      "{\"name\":\"d\",\"command_pattern\":{\"1\":1001,\"2\":\"x\"},\"transformation\":[]},"
                      "{},7]";
    ASSERT_TRUE(data()->saveBattleDataWithString(battleJSON({{"mys", mys}})));
    RefArray* party = data()->createAllDataFromJSON()->getAs<RefArray>("mys");
    ASSERT_EQ(party->count(), 4u) << "an empty entry and a number are skipped";
    EXPECT_EQ(integer(characterData(party, 0), "hp"), 120);
    EXPECT_EQ(integer(characterData(party, 0), "hp_max"), 500);
    EXPECT_EQ(integer(characterData(party, 1), "hp_max"), 800);
    // With neither mp nor mp_now given the key is left out, so later code can tell no MP value
    // from an MP of 0.
    EXPECT_FALSE(characterData(party, 0)->has("mp"));
    EXPECT_TRUE(characterData(party, 2)->has("mp")) << "an MP of 0 is a value";
    EXPECT_FALSE(characterData(party, 2)->has("mp_max"));
    RefDict* pattern = characterData(party, 3)->getAs<RefDict>("command_pattern");
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(integer(pattern, "1"), 1001);
    EXPECT_EQ(integer(pattern, "2"), 0) << "a text reads as its leading number";
    EXPECT_FALSE(characterData(party, 3)->has("transformation")) << "an empty array describes no form";
    // A character without a transformation_command_id still gets the key, with -1 meaning no
    // command.
    EXPECT_EQ(integer(characterData(party, 3), "transformation_command_id"), -1);
}

TEST_F(BattleDataIntakeTest, ASevenEntryPartyKeepsUnitsOneToSix) {
    std::string mys = "[";
    // The hit points are 100 times the place in the list, so a unit's HP tells which entry it was
    // built from: 500 is the fifth.
    for (int i = 1; i <= 7; ++i) mys += (i > 1 ? "," : "") + character("u" + std::to_string(i), 100 * i);
    mys += "]";
    ASSERT_TRUE(data()->saveBattleDataWithString(battleJSON({{"mys", mys}})));
    RefArray* party = data()->createAllDataFromJSON()->getAs<RefArray>("mys");
    std::vector<std::string> names;
    for (size_t i = 0; i < party->count(); ++i) names.push_back(text(characterData(party, i), "name"));
    // Only the fifth and sixth entries trade places; the seventh stays where it is and is still in
    // the list at this stage.
    EXPECT_EQ(names, (std::vector<std::string>{"u1", "u2", "u3", "u4", "u6", "u5", "u7"}));

    data()->initWithJSON();
    RefArray* units = data()->getUnits();
    // The cut from seven to six happens when the units are built. Numbers 1 to 6 belong to units
    // and enemies start at 7, so a seventh unit would take the first enemy's number.
    ASSERT_EQ(units->count(), 6u);
    for (size_t i = 0; i < units->count(); ++i) {
        EXPECT_EQ(units->atAs<BattleCharacter>(i)->getCharacterNumber(), i + 1);
    }
    EXPECT_EQ(units->atAs<BattleCharacter>(5)->getHP(), 500) << "unit 6 is the fifth entry";
    BattleCharacter* seven = data()->getCharacterByNumber(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->getCharacterType(), BattleCharacter::CHARACTER_TYPE_ENEMY) << "number 7 is the enemy";
}

TEST_F(BattleDataIntakeTest, LoadingStepsRunOnceAndEndInStepThree) {
    ASSERT_TRUE(data()->saveBattleDataWithString(fixture("battle_normal.json")));
    data()->initBattleData();
    // More calls than there are steps. The surplus ones must leave the phase at 3 and the lists as
    // they are, which the counts below confirm.
    for (int i = 0; i < 5; ++i) data()->settingBattleData();
    EXPECT_EQ(data()->getDataSettingPhase(), 3);
    EXPECT_EQ(data()->getUnits()->count(), 6u);
    EXPECT_EQ(data()->getBattles()->count(), 3u);
    EXPECT_EQ(data()->getCommandsMaster()->count(), 9u);
    EXPECT_EQ(data()->getStageData()->getEncryptionKey(), "7f3a9c21e4b0d5a8");
    EXPECT_TRUE(data()->isSaveDataOfMake()) << "step 1 writes the full save";
    // This query answers for the quick saves that saveAllFast writes, and none has been written
    // yet.
    EXPECT_FALSE(data()->isSaveDataOfBattle());
    EXPECT_EQ(data()->getUnitByNumber(6)->getPositionStatus(), BattleCharacter::POSITION_STATUS_BENCH);
    EXPECT_EQ(data()->getUnitByNumber(1)->getCommand(1)->getID(), 1002) << "units take their master commands";
}

TEST_F(BattleDataIntakeTest, DeleteAllRemovesEveryBattleFileButTheResultBody) {
    // The lines up to the deletion put every kind of state in place: the JSON, a full save, quick
    // saves, a saved result body and the settings flag. Otherwise the checks after deleteAll could
    // pass with nothing deleted.
    startBattle(fixture("battle_normal.json"));
    data()->saveAllFast();
    ASSERT_TRUE(data()->isSaveDataOfBattle());
    PostData* post = PostData::create();
    post->addValueWithKey("1", "result");
    ASSERT_TRUE(post->savePostDatas());
    // PostData::create hands over a plain pointer that this test has to delete. The file it saved
    // stays on disk.
    delete post;
    GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, true);

    EXPECT_TRUE(data()->deleteAll());
    EXPECT_FALSE(data()->isSaveJsonData());
    // The ids run from 1 to 7; id 8 has no path, as the quick save test shows.
    for (int id = 1; id <= 7; ++id) EXPECT_FALSE(engine::Files::shared().exists(data()->savePathOfID(id))) << id;
    EXPECT_TRUE(engine::Files::shared().exists(PostData::getWritePath()));
    EXPECT_FALSE(GameSettings::getBool(GameSettings::MAKED_BATTLE_DATA));
    EXPECT_TRUE(data()->deleteAll()) << "nothing left to delete is no failure";
}

TEST_F(BattleDataIntakeTest, DeleteAllReportsASaveThatSurvives) {
    ASSERT_TRUE(data()->saveBattleDataWithString(battleJSON()));
    std::string stuck = data()->savePathOfID(BattleDataManager::SAVE_DATA_ID_UNITS);
    ASSERT_EQ(::mkdir(stuck.c_str(), 0755), 0);
    // Removing a directory that has something in it fails, whereas a file or an empty directory at
    // this path could be removed. The nested directory therefore makes this one deletion fail.
    ASSERT_EQ(::mkdir((stuck + "/inside").c_str(), 0755), 0);
    // The failure is reported only in the result; it must not stop the deletion of the remaining
    // files.
    EXPECT_FALSE(data()->deleteAll());
    EXPECT_FALSE(data()->isSaveJsonData()) << "the other files are still deleted";
}

TEST_F(BattleDataIntakeTest, ResumeQueriesFollowTheSavedStage) {
    EXPECT_FALSE(data()->isSaveData());
    ASSERT_TRUE(data()->saveBattleDataWithString(battleJSON()));
    // Only the JSON has been stored so far, and that alone is enough to resume.
    EXPECT_TRUE(data()->isSaveData()) << "without a stage save the stage is fresh, not ended";
    EXPECT_FALSE(data()->isSaveDataOfNoClearConnect());

    data()->initWithJSON();
    data()->getStageData()->setBattleEnded(true);
    // The setters change the stage in memory, while the queries go by the saved one, so each
    // change needs a save before it is asked about.
    data()->saveAll();
    EXPECT_FALSE(data()->isSaveData());
    EXPECT_TRUE(data()->isSaveDataOfNoClearConnect());
    data()->getStageData()->setBattleEndedConnected(true);
    data()->saveAll();
    // The three states in turn: running can be resumed, ended but not connected waits for its
    // connection, ended and connected is neither.
    EXPECT_FALSE(data()->isSaveDataOfNoClearConnect());
}

TEST_F(BattleDataIntakeTest, QuickSavesHaveNoCommandFileAndOnlyQuickSavesAreDeletedById) {
    startBattle(fixture("battle_normal.json"));
    data()->saveAllFast();
    EXPECT_TRUE(data()->savePathOfID(8).empty());
    // This id names a full save, and deleteWithDataID acts on quick saves only, so the units file
    // must still exist afterwards.
    data()->deleteWithDataID(BattleDataManager::SAVE_DATA_ID_UNITS);
    EXPECT_TRUE(engine::Files::shared().exists(data()->savePathOfID(BattleDataManager::SAVE_DATA_ID_UNITS)));
    data()->deleteAllFast();
    // Quick saves and full saves are separate sets: deleting the first leaves the second in place.
    EXPECT_FALSE(data()->isSaveDataOfBattle());
    EXPECT_TRUE(data()->isSaveDataOfMake());
}

}  // namespace

namespace {

class BattleTestDataTest : public BattleSystemTest {};

TEST_F(BattleTestDataTest, ATestBattleIsBuiltFromPackagedSavesAndTheCommandMaster) {
    startBattle(fixture("battle_normal.json"));
    // Each pair is a save file's name and the asset it is copied to. There is no row for commands,
    // because a test battle takes those from the stored command master.
    const char* names[][2] = {{"sv_battle_stage.plist", "save/sv_battle_stage_test.plist"},
                              {"sv_battle_units.plist", "save/sv_battle_units_test.plist"},
                              {"sv_battle_battles.plist", "save/sv_battle_battles_test.plist"}};
    for (const auto& n : names) {
        env.writeAsset(n[1], engine::Fixtures::readFile(data()->getSaveDirPath() + n[0]));
    }
    // Two commands instead of the fixture's nine, so the count of 2 further down shows which list
    // was used.
    ASSERT_TRUE(data()->saveCommandMasterDataWithString(
        "[{\"id\":1001,\"name\":\"Slash\",\"type\":1,\"wait\":120},{\"id\":1002,\"name\":\"Cross\",\"type\":1}]"));
    // A refused list must not replace the stored one; the two commands found later depend on that.
    EXPECT_FALSE(data()->saveCommandMasterDataWithString("{\"error\":9}"));
    EXPECT_TRUE(data()->deleteAll());
    // Deleting the saves and destroying the system leaves only the assets and the command master
    // to build from, so the command master has to outlive both calls.
    BattleSystem::Destroy();

    RefDict* test = data()->loadTestBattle();
    EXPECT_EQ(test->keys(), (std::vector<std::string>{"stage_data_dic", "commands", "mys", "battles"}));
    data()->initTestBattleData(data()->defaultTestBattlePaths());
    EXPECT_EQ(data()->getUnits()->count(), 6u);
    EXPECT_EQ(data()->getBattles()->count(), 3u);
    ASSERT_EQ(data()->getCommandsMaster()->count(), 2u);
    EXPECT_EQ(data()->getCommandMasterDataByID(1002)->getName(), "Cross");
    EXPECT_EQ(data()->getStageData()->getEncryptionKey(), "7f3a9c21e4b0d5a8");
    EXPECT_FALSE(data()->isSaveJsonData()) << "a test battle touches none of the player's files";

    BattleDataManager::TestBattlePaths missing = data()->defaultTestBattlePaths();
    // One missing asset does not fail the whole load. Only its key is absent from the result.
    missing.units = "save/none.plist";
    EXPECT_FALSE(data()->loadTestBattle(missing)->has("mys"));
}

TEST_F(BattleTestDataTest, MasterListsKeepEachElementsTextsUnderItsId) {
    // One element has an id, one is no object and one has no id. The number is skipped, and the
    // element without an id is filed under "def", the same text that fills absent columns.
    engine::RefPtr<VQJSON> json = VQJSON::createWithJSONString(
        "[{\"id\":7,\"name\":\"Knight\",\"hp_default\":300,\"size\":1.5},3,{\"name\":\"no id\"}]");
    ASSERT_TRUE(json);
    RefDict* characters = BattleDataManager::createCharacterMasterDataWithJSON(*json);
    EXPECT_EQ(characters->keys(), (std::vector<std::string>{"7", "def"}));
    RefDict* knight = characters->getAs<RefDict>("7");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->getAs<engine::StringValue>("name")->value(), "Knight");
    // Numbers are turned into texts: the integer 300 becomes "300".
    EXPECT_EQ(knight->getAs<engine::StringValue>("hp_default")->value(), "300");
    EXPECT_EQ(knight->getAs<engine::StringValue>("size")->value(), "1.500000");  // a real as "%f" text
    EXPECT_EQ(knight->getAs<engine::StringValue>("atk_default")->value(), "def");
    EXPECT_EQ(knight->getAs<engine::StringValue>("sboss_type")->value(), "");
    RefDict* commands = BattleDataManager::createCommandMasterDataWithJSON(*json);
    EXPECT_EQ(commands->getAs<RefDict>("7")->getAs<engine::StringValue>("idling")->value(), "def");
    // The element names only four fields, yet the result has 23: the columns are a fixed set and
    // those not given are filled in.
    EXPECT_EQ(commands->getAs<RefDict>("7")->count(), 23u);
}

}  // namespace
