/*
 * Turns the server's battle JSON into a running battle, keeps that battle on disk for resuming,
 * and answers the battle loop's questions about characters, waves, commands and drops. Fresh,
 * restored and test data all take the form of one dictionary with the entries JSON_KEY,
 * "commands", "mys" and "battles", from which setupAllData builds the live objects.
 * settingBattleData has to be called once per phase before play: stage, then full objects, then
 * resource files. During play updateAT queues a ready character, resultingInAction fills its
 * action and updateCharacterDataForFinishAction applies the results to the executor. The index of
 * the running wave lives in stageData_, and the enemy queries go through it.
 */
#include "battle/BattleDataManager.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "app/data/GameSettings.h"
#include "app/data/ResourcesManager.h"
#include "app/data/SaveData.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "app/data/VQJSON.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleBossConfig.h"
#include "battle/BattleCombo.h"
#include "battle/BattleData.h"
#include "battle/BattleDropItem.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleEnumNames.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLogics.h"
#include "battle/BattleRecordFields.h"
#include "battle/BattleResultDropItemData.h"
#include "battle/BattleSpecialBoss.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "battle/BattleUnit.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

using engine::BoolValue;
using engine::FloatValue;
using engine::IntValue;
using engine::RefArray;
using engine::RefDict;
using engine::RefObject;
using engine::StringValue;
using F = BattleRecordFields;

namespace {

const char* const kLogTag = "BattleDataManager";

// Read as floats, where a missing key becomes 0. The length of this table also feeds the reserve
// call in createCharacterDataWithJSON, so a key added here needs no second edit there.
const char* const kCharacterRealKeys[] = {"spd", "size", "dw_atk", "dw_def", "dw_re", "dw_spd"};
const char* const kCharacterIntKeys[] = {
    "m_card_id", "atk_type",  "hp",        "atk",       "def",        "re",         "attribute",  "flee",
    "rare",      "cri",       "move",      "atk_atr1",  "atk_atr2",   "atk_atr3",   "atk_atr4",   "atk_atr5",
    "atk_atr6",  "atk_doku",  "atk_mahi",  "atk_suimin", "atk_sekika", "def_atr1",  "def_atr2",   "def_atr3",
    "def_atr4",  "def_atr5",  "def_atr6",  "def_doku",  "def_mahi",   "def_suimin", "def_sekika", "def_atk",
    "def_def",   "def_re",    "def_spd",   "dv_atk",    "dv_def",     "dv_re",      "dv_spd",     "m_command_id1",
    "m_command_id2", "m_command_id3", "m_command_id4", "m_command_id5", "m_command_id6", "m_command_id7",
    "m_command_id8", "m_command_id9", "m_command_id10"};
// Read after the HP and MP conversion, with 0 for a missing key.
const char* const kCharacterLaterIntKeys[] = {"is_boss",  "atk_cost1",      "atk_cost2",    "atk_cost3",
                                              "atk_num",  "point",          "mana",         "drop_item_type",
                                              "drop_item_id", "drop_item_rare"};
const char* const kCommandRealKeys[] = {"wait", "wait_back", "per"};
const char* const kCommandIntKeys[] = {"kind",   "type", "lv",   "target",    "num",        "atk_sum",
                                       "atk",    "buf",  "del_flg", "message", "turn",     "attribute",
                                       "is_special", "cost", "damage"};
// Missing keys become 0. battle_count is the same field that refusalOfBattleJSON has already
// checked against the number of waves.
const char* const kStageIntKeys[] = {"battle_id",  "battle_type", "m_stage_id", "battle_count", "background_id",
                                     "my_num",     "point_sum",   "mana_sum",   "amount"};
// These default to 0. The wave fields that need another default are set one by one in
// createBattlesAndEnemiesDataWithJSON.
const char* const kWaveIntKeys[] = {"vs_num", "layout_type", "bgm", "battle_end_turn", "battle_end_wait"};

// The default is stored like a sent value, so a reader of the dictionary finds the key either way
// and can't tell the two apart unless def lies outside the real range, such as the -1 used for
// continue_limit.
void putInt(RefDict* d, const VQJSON& json, const char* key, int def = 0) {
    d->set(key, json.getIntegerObjectByKey(key, def));
}
void putReal(RefDict* d, const VQJSON& json, const char* key, float def = 0.0f) {
    d->set(key, json.getFloatObjectByKey(key, def));
}
// decode is handed on to VQJSON. The two leader skill texts are the ones read with false.
void putText(RefDict* d, const VQJSON& json, const char* key, const char* def, bool decode) {
    d->set(key, json.getStringObjectByKey(key, def, decode));
}

// Gives the raw node, so that the caller can tell an object from null or an array before
// converting it.
engine::JsonNode memberOf(const VQJSON& json, const char* key) { return json.getJsonData().member(key); }

// Ids from the command text of a wave's battle end.
int commandIdOfText(const std::string& text) { return F::intOfText(text); }

// Accepts a null list because getBenchWarmers returns one for a party without a bench.
BattleCharacter* characterAt(RefArray* characters, size_t index) {
    return characters ? characters->atAs<BattleCharacter>(index) : nullptr;
}

}  // namespace

// ===== Life

BattleDataManager* BattleDataManager::create() { return engine::createWith<BattleDataManager>(); }

BattleDataManager::BattleDataManager() = default;

BattleDataManager::~BattleDataManager() = default;

// The lists are created empty here so that lookups can walk them before any battle has been set
// up. The result is false if one of the five helper objects tested at the end could not be
// created.
bool BattleDataManager::init() {
    stageData_ = BattleStageData::create();
    units_ = RefArray::create();
    battles_ = RefArray::create();
    commandsMaster_ = RefArray::create();
    actionQueue_ = BattleActionQueue::create();
    dummyCharacterData_ = BattleCharacter::createDummyData();
    dummyCache_ = RefDict::create();
    dropItem_ = BattleDropItem::create();
    comboData_ = BattleCombo::create();
    attackTypeConfigs_ = RefArray::create();
    saveDataManager_ = SaveDataManager::create();
    giveUpFlag_ = false;
    runningBattleDataIndexCopy_ = 0;
    forceActionConfigs_.clear();
    // settingBattleData counts on from this value; 0 means that none of its three steps has run.
    dataSettingPhase_ = 0;
    return stageData_ && actionQueue_ && dropItem_ && comboData_ && saveDataManager_;
}

// ===== Intake

std::string BattleDataManager::refusalOfBattleJSON(const VQJSON& json) {
    // Returns the reason why the data can't be played, or an empty string if it can. It runs both
    // before the text is stored and after it is read back, so a stored file has to meet the same
    // rules as a server reply.
    const engine::JsonNode& root = json.getJsonData();
    if (!root.isObject()) return "not a JSON object";
    // 9 is the one error value refused at this point; with another value the structure checks
    // below decide.
    if (json.getIntegerByKey("error", 0) == 9) return "error 9";
    // The arrays may be empty here. An empty "battles" still fails at the end, since a
    // battle_count of 1 or more is then above the 0 waves.
    for (const char* key : {"commands", "mys", "battles"}) {
        if (!root.member(key).isArray()) return std::string("\"") + key + "\" is not an array";
    }
    engine::JsonNode waves = root.member("battles");
    // Checks each wave sent, including those past battle_count, because
    // createBattlesAndEnemiesDataWithJSON converts them all.
    for (size_t i = 0; i < waves.count(); ++i) {
        engine::JsonNode wave = waves.child(i);
        if (!wave.isObject() || !wave.member("vss").isArray()) return "a wave without a \"vss\" array";
    }
    // The count may be smaller than the list: with 3 waves, 1 to 3 pass while 0 and 4 are refused.
    // A missing count reads 0 and is refused too. Testing for less than 1 first keeps a negative
    // count from turning into a huge size_t in the cast.
    int count = json.getIntegerByKey("battle_count", 0);
    if (count < 1 || static_cast<size_t>(count) > waves.count()) return "\"battle_count\" outside the waves";
    return "";
}

// Stores the text as it came rather than the converted dictionaries; createAllDataFromJSON
// converts it on each start from the JSON. The checks run before the write, so refused text leaves
// a previously stored battle in place. The result is false for a refusal as well as for a failed
// write.
bool BattleDataManager::saveBattleDataWithString(const std::string& text) {
    engine::RefPtr<VQJSON> json = VQJSON::createWithJSONString(text);
    if (!json) {
        engine::Log::error(kLogTag, "battle data refused: not JSON");
        return false;
    }
    std::string refusal = refusalOfBattleJSON(*json);
    if (!refusal.empty()) {
        engine::Log::error(kLogTag, "battle data refused: " + refusal);
        return false;
    }
    RefDict* file = RefDict::create();
    file->set(JSON_KEY, StringValue::create(text));
    return saveDataManager_->saveAsPlist(file, getSaveDirPath() + JSON_FILE);
}

// Builds the same four entries that loadAll returns, so setupAllData can take either. Null means
// there is no file, no text in it, or text that fails the intake check.
RefDict* BattleDataManager::createAllDataFromJSON() {
    RefDict* file = saveDataManager_->loadPlist(getSaveDirPath() + JSON_FILE);
    auto* text = file ? file->getAs<StringValue>(JSON_KEY) : nullptr;
    if (!text) return nullptr;
    engine::RefPtr<VQJSON> json = VQJSON::createWithJSONString(text->value());
    if (!json || !refusalOfBattleJSON(*json).empty()) {
        engine::Log::error(kLogTag, "stored battle data is not usable");
        return nullptr;
    }
    RefDict* data = RefDict::create();
    data->set(JSON_KEY, createStageDataWithJSON(*json));
    data->set("commands", createCommandsDataWithJSON(json->getArrayByKey("commands")));
    // Empty entries have been dropped by the time the swap below counts, so it works on accepted
    // members. With six of them indexes 4 and 5 trade places: the fifth sent becomes unit 6 and
    // the sixth becomes unit 5, as setupUnitsWithData numbers by position. A party of five stays
    // in the order sent.
    RefArray* party = createCharactersDataWithJSON(json->getArrayByKey("mys"));
    // The server lists the bench unit fifth; it plays as unit 6.
    if (party->count() > 5) party->swap(4, 5);
    data->set("mys", party);
    data->set("battles", createBattlesAndEnemiesDataWithJSON(json->getArrayByKey("battles")));
    return data;
}

// Flattens the top level of the JSON into the stage record. The commands, party and waves are
// converted separately and sit beside this record, not inside it.
RefDict* BattleDataManager::createStageDataWithJSON(const VQJSON& json) {
    RefDict* stage = RefDict::create();
    // refusalOfRestoredBattle later demands this "key" text, so a restored stage without it is not
    // resumed.
    putText(stage, json, "key", "def key", true);
    putText(stage, json, "stage_name", "def name", true);
    putText(stage, json, "leader_skill1", "def skill1", false);
    putText(stage, json, "leader_skill2", "def skill2", false);
    putText(stage, json, "pt_status", "", true);
    putText(stage, json, "pt_status_text", "", true);
    for (const char* key : kStageIntKeys) putInt(stage, json, key);
    putInt(stage, json, "battle_after_effect_id", 0);
    // A missing limit is stored as -1 and not 0, which keeps it apart from a limit of zero
    // continues.
    putInt(stage, json, "continue_limit", -1);
    stage->set("sbosses", createSpecialBossDataWithJSON(json.getArrayByKey("sbosses")));
    // Not read from the JSON, which describes the start of a battle. The two flags change during
    // play and come back through the stage save.
    stage->set("battle_ended", BoolValue::create(false));
    stage->set("battle_ended_connected", BoolValue::create(false));
    return stage;
}

// A missing list, or one that is not an array, gives an empty list instead of null, so the stage
// record has an "sbosses" entry in each case.
RefArray* BattleDataManager::createSpecialBossDataWithJSON(const VQJSON* sbosses) {
    RefArray* list = RefArray::create();
    if (!sbosses || !sbosses->getJsonData().isArray()) return list;
    for (size_t i = 0; i < sbosses->getDataSize(); ++i) {
        VQJSON* entry = sbosses->getJSONByIndex(i);
        if (!entry) continue;
        RefDict* boss = RefDict::create();
        putInt(boss, *entry, "no");
        putInt(boss, *entry, "sboss_no");
        putInt(boss, *entry, "sboss_type");
        list->append(boss);
    }
    return list;
}

// Converts the command master. The list keeps the order sent, and a null argument gives an empty
// list.
RefArray* BattleDataManager::createCommandsDataWithJSON(const VQJSON* commands) {
    RefArray* list = RefArray::create();
    if (!commands) return list;
    for (size_t i = 0; i < commands->getDataSize(); ++i) {
        VQJSON* entry = commands->getJSONByIndex(i);
        if (!entry) continue;
        RefDict* command = RefDict::create();
        // The 5 stands for the three texts and the two ids set by hand. With 3 real keys and 15
        // integer keys that makes room for 23 entries.
        command->reserve(5 + std::size(kCommandRealKeys) + std::size(kCommandIntKeys));
        putText(command, *entry, "name", "blank command", true);
        putText(command, *entry, "status", "", true);
        putText(command, *entry, "idling", "idling", true);
        for (const char* key : kCommandRealKeys) putReal(command, *entry, key);
        // Both ids fall back to -10, so a command sent without an id stays distinct from one with
        // id 0.
        putInt(command, *entry, "id", -10);
        putInt(command, *entry, "effect_file_id", -10);
        for (const char* key : kCommandIntKeys) putInt(command, *entry, key);
        list->append(command);
    }
    return list;
}

// Serves the party ("mys") as well as the enemies of each wave ("vss"). Each character is wrapped
// in a setup record under "character_data", the form that the units' setupWithData receives.
RefArray* BattleDataManager::createCharactersDataWithJSON(const VQJSON* characters) {
    RefArray* list = RefArray::create();
    if (!characters) return list;
    for (size_t i = 0; i < characters->getDataSize(); ++i) {
        VQJSON* entry = characters->getJSONByIndex(i);
        // An empty slot may arrive as null, [] or {} and is left out. The characters after it move
        // up one place, and for the party that also decides their character numbers.
        if (!entry || !entry->getJsonData().isObject() || entry->getDataSize() == 0) continue;
        RefDict* setup = RefDict::create();
        setup->set("character_data", createCharacterDataWithJSON(*entry));
        list->append(setup);
    }
    return list;
}

// Converts one character and, through "transformation", the form it changes into. That form is
// converted by this same method, so a form that carries its own transformation is followed as deep
// as the data goes.
RefDict* BattleDataManager::createCharacterDataWithJSON(const VQJSON& json) {
    RefDict* c = RefDict::create();
    // The keys set below, with room for the HP, MP and optional ones.
    c->reserve(std::size(kCharacterRealKeys) + std::size(kCharacterIntKeys) + std::size(kCharacterLaterIntKeys) + 12);
    putText(c, json, "name", "def name", true);
    putText(c, json, "sboss_type", "", true);
    c->set("is_friend", json.getBoolObjectByKey("is_friend", false));
    for (const char* key : kCharacterRealKeys) putReal(c, json, key);
    for (const char* key : kCharacterIntKeys) putInt(c, json, key);
    // Has to come after the loop over kCharacterIntKeys, which stores the "hp" that this call
    // copies into "hp_max".
    convertCharacterHPDataWithJSON(json, c);
    convertCharacterMPDataWithJSON(json, c);
    for (const char* key : kCharacterLaterIntKeys) putInt(c, json, key);
    // The key is set just for an object. In other cases it stays absent, which a reader can tell
    // from an empty pattern.
    engine::JsonNode pattern = memberOf(json, "command_pattern");
    if (pattern.isObject()) {
        engine::RefPtr<VQJSON> view = VQJSON::createWithJSON(pattern);
        if (view) c->set("command_pattern", createCommandPatternDataWithJSON(*view));
    }
    engine::JsonNode transformation = memberOf(json, "transformation");
    // Only an object with keys describes a form; null, [] or {} mean none.
    if (transformation.isObject() && transformation.count() > 0) {
        engine::RefPtr<VQJSON> view = VQJSON::createWithJSON(transformation);
        if (view) c->set("transformation", createTransformationDataWithJSON(*view));
    }
    // The -1 means no command; setupForcingCommandOfTransformation passes over ids of 0 or less.
    putInt(c, json, "transformation_command_id", -1);
    return c;
}

// Splits the sent HP into a current and a maximum value. With hp 500 alone both become 500. With
// hp_now 120 the current value is 120 and the maximum stays 500, and an hp_max of 800 then gives
// 120 of 800.
void BattleDataManager::convertCharacterHPDataWithJSON(const VQJSON& json, RefDict* c) {
    c->set("hp_max", c->get("hp"));
    int now = json.getIntegerByKey("hp_now", -1);
    // 0 counts as sent, so a character can enter with no HP left. Just the -1 default, or another
    // negative number, means no value.
    if (now >= 0) c->set("hp", IntValue::create(now));
    int max = json.getIntegerByKey("hp_max", -1);
    if (max >= 0) c->set("hp_max", IntValue::create(max));
}

// Unlike HP there is no base value to fall back on: without mp_now or mp_max, "mp" or "mp_max" is
// left out of the record and the reader has to cope with its absence.
void BattleDataManager::convertCharacterMPDataWithJSON(const VQJSON& json, RefDict* c) {
    float now = json.getFloatByKey("mp_now", -1.0f);
    if (now >= 0.0f) c->set("mp", FloatValue::create(now));
    float max = json.getFloatByKey("mp_max", -1.0f);
    if (max >= 0.0f) c->set("mp_max", FloatValue::create(max));
}

// Copies an object whose key names aren't known in advance, so it walks by index and reads the
// name of each entry.
RefDict* BattleDataManager::createCommandPatternDataWithJSON(const VQJSON& pattern) {
    RefDict* d = RefDict::create();
    for (size_t i = 0; i < pattern.getDataSize(); ++i) {
        std::string key = pattern.getKeyNameByIndex(i)->value();
        // An empty name can't be looked up again, and a name that appears twice is stored once.
        if (key.empty() || d->has(key)) continue;
        d->set(key, pattern.getIntegerObjectByKey(key, -1));
    }
    return d;
}

// A transformed form has the same fields as a character, so this goes back to
// createCharacterDataWithJSON and makes the conversion recursive.
RefDict* BattleDataManager::createTransformationDataWithJSON(const VQJSON& character) {
    return createCharacterDataWithJSON(character);
}

// Used for the talk lists of a wave. A missing list or a value that is no array becomes an empty
// list, so a wave without talk needs no special case.
RefArray* BattleDataManager::createArrayDataWithJSON(const VQJSON* texts) {
    RefArray* list = RefArray::create();
    if (!texts || !texts->getJsonData().isArray()) return list;
    for (size_t i = 0; i < texts->getDataSize(); ++i) list->append(texts->getStringObjectByIndex(i));
    return list;
}

// Builds one record per wave, in the order sent. The position in this list is the wave index used
// by getBattleDataByIndex.
RefArray* BattleDataManager::createBattlesAndEnemiesDataWithJSON(const VQJSON* battles) {
    RefArray* list = RefArray::create();
    if (!battles) return list;
    for (size_t i = 0; i < battles->getDataSize(); ++i) {
        VQJSON* entry = battles->getJSONByIndex(i);
        if (!entry) continue;
        RefDict* wave = RefDict::create();
        for (const char* key : kWaveIntKeys) putInt(wave, *entry, key);
        // -1 marks a wait or time that was not sent, since 0 could be a real value there.
        // battle_end_result starts at 0.
        putInt(wave, *entry, "battle_end_wait_save", -1);
        putInt(wave, *entry, "battle_end_result", 0);
        putReal(wave, *entry, "battle_end_time", -1.0f);
        putText(wave, *entry, "start_waits", "", true);
        putText(wave, *entry, "battle_end_command", "", true);
        wave->set("vss", createCharactersDataWithJSON(entry->getArrayByKey("vss")));
        wave->set("speaks_start", createArrayDataWithJSON(entry->getArrayByKey("speaks_start")));
        wave->set("speaks_end", createArrayDataWithJSON(entry->getArrayByKey("speaks_end")));
        list->append(wave);
    }
    return list;
}

// ===== Building the battle

void BattleDataManager::setupAllData(RefDict* data) {
    // Null data is logged and the steps still run, so the attack types, the combo and the drop
    // rules are set up in any case. createAllDataFromJSON and loadAll can both return null.
    if (!data) engine::Log::error(kLogTag, "no battle data to set up");
    setupAttackTypeConfigs();
    setupStageWithData(F::dictOf(data, JSON_KEY));
    setupCommandsMasterWithData(F::arrayOf(data, "commands"));
    setupUnitsWithData(F::arrayOf(data, "mys"));
    setupBattleAndEnemiesWithData(F::arrayOf(data, "battles"));
    comboData_->setup();
    setupDropItemConfigs();
}

// Without data the stage object keeps what it holds. The index copy is refreshed in both cases, so
// it follows stageData_.
void BattleDataManager::setupStageWithData(RefDict* data) {
    if (data) stageData_->setupWithData(data);
    runningBattleDataIndexCopy_ = stageData_->getStageIndex();
}

// Clears the list first, because a second setup would otherwise add the same commands again.
// Entries that are no dictionaries are skipped.
void BattleDataManager::setupCommandsMasterWithData(RefArray* data) {
    commandsMaster_->removeAll();
    for (RefObject* o : engine::each(data)) {
        auto* entry = dynamic_cast<RefDict*>(o);
        CharacterCommand* command = entry ? CharacterCommand::create() : nullptr;
        if (!command) continue;
        command->setupWithData(entry);
        commandsMaster_->append(command);
    }
}

// Numbers the party from 1 by its position in the data: index 0 becomes unit 1 and index 5 unit 6.
// Entries beyond PARTY_SIZE_MAX are ignored. Since the number comes from the place, the saved list
// has to keep the order of the party.
void BattleDataManager::setupUnitsWithData(RefArray* data) {
    units_->removeAll();
    size_t count = data ? std::min<size_t>(data->count(), PARTY_SIZE_MAX) : 0;
    for (size_t i = 0; i < count; ++i) {
        BattleUnit* unit = BattleUnit::createWithCharacterNumber(static_cast<unsigned>(i) + 1);
        if (!unit) continue;
        unit->setupWithData(data->atAs<RefDict>(i));
        units_->append(unit);
    }
}

// An entry that is no dictionary still gets a BattleData, set up with null. Dropping it would
// shift the index of each wave after it.
void BattleDataManager::setupBattleAndEnemiesWithData(RefArray* data) {
    battles_->removeAll();
    for (RefObject* o : engine::each(data)) {
        BattleData* wave = BattleData::create();
        if (!wave) continue;
        wave->setupWithData(dynamic_cast<RefDict*>(o));
        battles_->append(wave);
    }
}

void BattleDataManager::initWithJSON() { setupAllData(createAllDataFromJSON()); }

void BattleDataManager::initWithLoadData() { setupAllData(loadAll()); }

// Does one step per call and then moves on, so the caller has to call it three times; further
// calls do nothing. The order matters: phase 1 creates the characters whose files phase 2 copies.
// Phase 0 fills the stage alone.
void BattleDataManager::settingBattleData() {
    switch (dataSettingPhase_) {
        case 0:
            initWithClearData();
            dataSettingPhase_ = 1;
            break;
        case 1:
            settingBattleDataObjectsFromLoadData();
            dataSettingPhase_ = 2;
            break;
        case 2:
            setupTempData();
            dataSettingPhase_ = 3;
            break;
        default:
            break;
    }
}

// Decides between resuming and starting afresh. It resumes if the JSON and the full save files
// exist, load as one set and pass refusalOfRestoredBattle. In the other cases the battle is built
// from the stored JSON.
void BattleDataManager::settingBattleDataObjectsFromLoadData() {
    if (isSaveDataOfMake()) {
        RefDict* restored = loadAll();
        const std::string refusal =
            restored ? refusalOfRestoredBattle(restored) : "a file does not load or the files are of different saves";
        if (refusal.empty()) {
            setupAllData(restored);
        } else {
            // Resuming into a broken battle would end it at once or never; its start is sound.
            engine::Log::error(kLogTag, "suspend save not resumed (" + refusal + "); the battle starts from its data");
            // The old files have to go before the save at the end. That save writes the full set
            // alone, so quick files left beside it would be merged into the new battle at the next
            // loadAll.
            deleteSuspendSaves();
            initWithJSON();
        }
    } else {
        initWithJSON();
    }
    // Writes a full set with a fresh mark in each case. After a resume this also carries the
    // merged quick state over into the full files.
    saveAll();
}

// Works on the characters of the running wave, so the units and waves must have been built by the
// phase before.
void BattleDataManager::setupTempData() {
    ResourcesManager* resources = ResourcesManager::sharedManager();
    resources->createDirectoryOfBattleTemp();
    resources->setupMotionResources();
    copyCharacterAtlasFiles();
    copyCharacterMotionFiles();
}

// ===== Saving and deleting

std::string BattleDataManager::getSaveDirPath() const { return VQFileUtils::writablePathForUser(); }

// The save id is itself the index into the table, so the order of the names has to match the ids;
// slot 0 is filler. Ids outside the range give an empty path, which fileExists treats as no file.
std::string BattleDataManager::savePathOfID(int id) const {
    static const char* const files[] = {nullptr,
                                        "sv_battle_stage.plist",
                                        "sv_battle_units.plist",
                                        "sv_battle_battles.plist",
                                        "sv_command.plist",
                                        "sv_battle_stage_fast.plist",
                                        "sv_battle_units_fast.plist",
                                        "sv_battle_battles_fast.plist"};
    if (id < SAVE_DATA_ID_STAGE || id > SAVE_DATA_ID_BATTLES_FAST) return "";
    return getSaveDirPath() + files[id];
}

// Wraps a list of records in a dictionary under the given key, since a plist file here holds a
// dictionary at its top. Null means that there is nothing to save, and the caller then writes no
// file. fast selects the smaller or the full record of each source.
RefDict* BattleDataManager::makeSaveDictionary(const char* key, RefArray* records, bool fast) const {
    if (!records || records->empty()) return nullptr;
    RefArray* list = RefArray::createWithCapacity(records->count());
    for (RefObject* o : *records) {
        auto* source = dynamic_cast<SaveDataSource*>(o);
        SaveData* save = source ? (fast ? source->saveDataFast() : source->saveData()) : nullptr;
        // An unsavable record keeps its place, so the restored list lines up with the party
        // and the wave indexes.
        list->append(save ? save->getDataDictionary() : RefDict::create());
    }
    RefDict* d = RefDict::create();
    d->set(key, list);
    return d;
}

// Collects the data of one save file and gives it its path, without writing. The stage makes its
// own record, while the units, waves and commands are gathered as lists. Null stands for an empty
// list, an id without a case, or a stage that has nothing to save, and saveFromDataIDs passes over
// it.
SaveData* BattleDataManager::saveDataOfID(int id) {
    RefDict* dictionary = nullptr;
    switch (id) {
        case SAVE_DATA_ID_STAGE:
        case SAVE_DATA_ID_STAGE_FAST: {
            SaveData* save = id == SAVE_DATA_ID_STAGE ? stageData_->saveData() : stageData_->saveDataFast();
            if (!save) return nullptr;
            save->setSavePath(savePathOfID(id));
            return save;
        }
        case SAVE_DATA_ID_UNITS:
        case SAVE_DATA_ID_UNITS_FAST:
            dictionary = makeSaveDictionary("mys", units_.get(), id == SAVE_DATA_ID_UNITS_FAST);
            break;
        case SAVE_DATA_ID_BATTLES:
        case SAVE_DATA_ID_BATTLES_FAST:
            dictionary = makeSaveDictionary("battles", battles_.get(), id == SAVE_DATA_ID_BATTLES_FAST);
            break;
        case SAVE_DATA_ID_COMMANDS_MASTER:
            dictionary = makeSaveDictionary("commands", commandsMaster_.get(), false);
            break;
        default:
            return nullptr;
    }
    if (!dictionary) return nullptr;
    SaveData* save = SaveData::create();
    save->adoptData(dictionary);
    save->setSavePath(savePathOfID(id));
    return save;
}

// Begins no new set, so the file gets the mark its set already has and still matches the files
// beside it.
void BattleDataManager::saveWithDataID(int id) { saveFromDataIDs(&id, 1); }

// Reads each save file that exists, full and quick, and returns the largest mark found. With marks
// 4, 4 and 5 on disk it returns 5 and the next set gets 6. A file without a mark, or with text
// that is no number, adds nothing, as strtoull gives 0 for it.
unsigned long long BattleDataManager::highestMarkOnDisk() {
    unsigned long long highest = 0;
    for (int id = SAVE_DATA_ID_STAGE; id <= SAVE_DATA_ID_BATTLES_FAST; ++id) {
        if (!fileExists(savePathOfID(id))) continue;
        RefDict* saved = loadSave(id);
        auto* mark = saved ? saved->getAs<StringValue>(SAVE_GENERATION_KEY) : nullptr;
        if (mark) highest = std::max(highest, std::strtoull(mark->value().c_str(), nullptr, 10));
    }
    return highest;
}

// Gives a whole set of files one new number. The full and the quick set draw from one counter but
// keep their own mark: after a full save with 7, two quick saves get 8 and 9 while the full set
// stays at 7.
void BattleDataManager::beginSaveSet(bool fast) {
    // A new mark must differ from every mark a torn set on disk may still hold.
    if (lastSaveMark_ == 0) lastSaveMark_ = highestMarkOnDisk();
    // Increments before use, so the first mark is 1; 0 is what markOfSet reads as no set begun
    // yet.
    setMark_[fast ? 1 : 0] = ++lastSaveMark_;
}

// A single file saved between two whole saves gets the mark of the last set. A set is begun here
// just when this manager has not begun one of that kind.
std::string BattleDataManager::markOfSet(bool fast) {
    if (setMark_[fast ? 1 : 0] == 0) beginSaveSet(fast);
    return std::to_string(setMark_[fast ? 1 : 0]);
}

void BattleDataManager::saveFromDataIDs(const int* ids, int count) {
    // The records first, then every file of the list to disk together.
    std::vector<engine::RefPtr<SaveData>> records;
    // Raw pointers for the save manager. The references in records keep the same objects alive
    // until the write is done.
    std::vector<const SaveData*> saves;
    for (int i = 0; i < count; ++i) {
        SaveData* save = saveDataOfID(ids[i]);
        if (!save) continue;
        // Stamps the mark into the data right before the write. Ids from SAVE_DATA_ID_STAGE_FAST
        // upwards belong to the quick set. The mark is stored as text, which holds an unsigned
        // 64-bit number in full.
        save->getDataDictionary()->set(SAVE_GENERATION_KEY,
                                       StringValue::create(markOfSet(ids[i] >= SAVE_DATA_ID_STAGE_FAST)));
        records.emplace_back(save);
        saves.push_back(save);
    }
    // The results stand in the same order as saves. A failed write is logged and the others are
    // kept; if an older file stays in its place, its different mark tells loadSaveSet that the set
    // is mixed.
    const std::vector<bool> written = saveDataManager_->saveAsPlistsWithData(saves);
    for (size_t i = 0; i < saves.size(); ++i) {
        if (!written[i]) {
            engine::Log::error(kLogTag, "save failed: " + VQFileUtils::getFileNameFromPath(saves[i]->getSavePath()));
        }
    }
}

// The new mark has to be begun before the files are written. If the app is killed halfway, old and
// new files then differ in their mark and loadAll refuses to combine them.
void BattleDataManager::saveAll() {
    static const int ids[] = {SAVE_DATA_ID_STAGE, SAVE_DATA_ID_UNITS, SAVE_DATA_ID_BATTLES,
                              SAVE_DATA_ID_COMMANDS_MASTER};
    beginSaveSet(false);
    saveFromDataIDs(ids, 4);
}

// Writes the quick records under a mark of their own. saveDataOfID has no case for
// SAVE_DATA_ID_COMMANDS_MASTER_FAST, and loadAll takes the commands from the full set.
void BattleDataManager::saveAllFast() {
    static const int ids[] = {SAVE_DATA_ID_STAGE_FAST, SAVE_DATA_ID_UNITS_FAST, SAVE_DATA_ID_BATTLES_FAST,
                              SAVE_DATA_ID_COMMANDS_MASTER_FAST};
    beginSaveSet(true);
    saveFromDataIDs(ids, 4);
}

// Rewrites the full stage file alone, for example after a flag has changed, with the mark of the
// full set.
void BattleDataManager::saveStageData() { saveWithDataID(SAVE_DATA_ID_STAGE); }

// Accepts quick saves and ignores the other ids, so the full files can't be removed through it.
// Those go through deleteAll or deleteSuspendSaves.
void BattleDataManager::deleteWithDataID(int id) {
    if (id < SAVE_DATA_ID_STAGE_FAST || id > SAVE_DATA_ID_BATTLES_FAST) return;
    VQFileUtils::deleteFile(savePathOfID(id));
}

void BattleDataManager::deleteFromDataIDs(const int* ids, int count) {
    for (int i = 0; i < count; ++i) deleteWithDataID(ids[i]);
}

// With these files gone, loadAll restores the state of the last full save.
void BattleDataManager::deleteAllFast() {
    static const int ids[] = {SAVE_DATA_ID_STAGE_FAST, SAVE_DATA_ID_UNITS_FAST, SAVE_DATA_ID_BATTLES_FAST};
    deleteFromDataIDs(ids, 3);
}

// A folder at the path does not count as a save. The test for an empty path catches ids that
// savePathOfID does not know.
bool BattleDataManager::fileExists(const std::string& path) {
    return !path.empty() && engine::Files::shared().isRegularFileAt(path);
}

// Removes the battle JSON, the full and quick saves and their temporary copies. The result is true
// when nothing is left, also when there was nothing to delete.
bool BattleDataManager::deleteAll() {
    std::vector<std::string> paths = {getSaveDirPath() + JSON_FILE};
    for (int id = SAVE_DATA_ID_STAGE; id <= SAVE_DATA_ID_BATTLES_FAST; ++id) paths.push_back(savePathOfID(id));
    // Anything left at a save's path (even a folder) means the delete did not happen.
    auto present = [](const std::string& path) {
        struct stat info;
        return engine::Files::shared().statAt(path, &info, false) == 0;
    };
    // The loop below fixes n before it appends, so it adds one ".tmp" path for each path listed so
    // far and does not run on over the added ones: 8 paths become 16.
    bool allGone = true;
    // A write killed before its rename leaves a temporary copy; it holds the battle key too.
    for (size_t i = 0, n = paths.size(); i < n; ++i) paths.push_back(paths[i] + ".tmp");
    for (const std::string& path : paths) {
        if (!present(path)) continue;
        VQFileUtils::deleteFile(path);
        // Looks at the disk again, so the outcome rests on what is there and not on what the
        // delete call reported. After a failure the loop goes on with the remaining paths.
        if (present(path)) {
            engine::Log::error(kLogTag, "could not delete " + VQFileUtils::getFileNameFromPath(path));
            allGone = false;
        }
    }
    // The flag is cleared even if a file could not be deleted; the return value is what tells the
    // caller about that.
    GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, false);
    GameSettings::flush();
    return allGone;
}

// Leaves the battle JSON and the settings flag alone, in contrast to deleteAll, because the caller
// goes on to rebuild the battle from that JSON.
void BattleDataManager::deleteSuspendSaves() {
    for (int id = SAVE_DATA_ID_STAGE; id <= SAVE_DATA_ID_BATTLES_FAST; ++id) {
        const std::string path = savePathOfID(id);
        VQFileUtils::deleteFile(path);
        VQFileUtils::deleteFile(path + ".tmp");
    }
}

// ===== Restoring

RefDict* BattleDataManager::loadSave(int id) { return saveDataManager_->loadPlist(savePathOfID(id)); }

// Lets a temporary stage object do the conversion, so stageData_ keeps its state until
// setupStageWithData is given the result.
RefDict* BattleDataManager::restoreLoadDataOfStage(RefDict* saved) {
    engine::RefPtr<BattleStageData> reader = BattleStageData::create();
    return reader ? reader->restoredLoadData(saved) : nullptr;
}

// Lays the quick record over the restored full one. Without a quick record, or if the merge gives
// nothing, the full record is used as it is.
RefDict* BattleDataManager::restoreLoadDataOfStageFast(RefDict* fast, RefDict* typed) {
    if (!fast) return typed;
    engine::RefPtr<BattleStageData> reader = BattleStageData::create();
    RefDict* merged = reader ? reader->restoredLoadDataFast(fast, typed) : nullptr;
    return merged ? merged : typed;
}

namespace {

// Converts a saved list record by record through one shared reader. A record that the reader can't
// restore is left out and later ones move up; refusalOfRestoredBattle checks afterwards that
// enough waves remain.
template <class Reader>
RefArray* restoreEach(RefArray* saved, Reader* reader) {
    RefArray* list = RefArray::create();
    for (RefObject* o : engine::each(saved)) {
        RefDict* restored = reader->restoredLoadData(dynamic_cast<RefDict*>(o));
        if (restored) list->append(restored);
    }
    return list;
}

// Pairs full and quick records by index, so both lists must have been saved in the same order. The
// full list sets the length: with 3 full and 2 quick records the first two are merged, the third
// stays as it is, and surplus quick records would be ignored. A pair that can't be merged keeps
// its full record.
template <class Reader>
RefArray* mergeEach(RefArray* fast, RefArray* typed, Reader* reader) {
    if (!fast || !typed) return typed;
    RefArray* list = RefArray::createWithCapacity(typed->count());
    for (size_t i = 0; i < typed->count(); ++i) {
        auto* full = typed->atAs<RefDict>(i);
        auto* quick = i < fast->count() ? fast->atAs<RefDict>(i) : nullptr;
        RefDict* merged = quick && full ? reader->restoredLoadDataFast(quick, full) : nullptr;
        if (merged) {
            list->append(merged);
        } else if (typed->at(i)) {
            list->append(typed->at(i));
        }
    }
    return list;
}

}  // namespace

RefArray* BattleDataManager::restoreLoadDataOfCommandsMaster(RefArray* saved) {
    engine::RefPtr<CharacterCommand> reader = CharacterCommand::create();
    return restoreEach(saved, reader.get());
}

// The number 1 just serves to create a unit that can act as reader. It does not stand for the
// first party member, and units_ is not changed.
RefArray* BattleDataManager::restoreLoadDataOfUnits(RefArray* saved) {
    engine::RefPtr<BattleUnit> reader = BattleUnit::createWithCharacterNumber(1);
    return restoreEach(saved, reader.get());
}

// Relies on the two lists being in party order, since mergeEach matches by position and not by
// character number.
RefArray* BattleDataManager::restoreLoadDataOfUnitsFast(RefArray* fast, RefArray* typed) {
    engine::RefPtr<BattleUnit> reader = BattleUnit::createWithCharacterNumber(1);
    return mergeEach(fast, typed, reader.get());
}

// The reader is a temporary wave that is not added to battles_.
RefArray* BattleDataManager::restoreLoadDataOfBattles(RefArray* saved) {
    engine::RefPtr<BattleData> reader = BattleData::create();
    return restoreEach(saved, reader.get());
}

RefArray* BattleDataManager::restoreLoadDataOfBattlesFast(RefArray* fast, RefArray* typed) {
    engine::RefPtr<BattleData> reader = BattleData::create();
    return mergeEach(fast, typed, reader.get());
}

// Loads the files of one set into out and tells whether they belong together. A file that exists
// but does not load, or a mark that differs from the first one, gives false: marks 6, 6 and 5 are
// a torn set. A file that is not there leaves null in out and is not counted as a failure, so a
// caller that needs all of them has to test out as well.
bool BattleDataManager::loadSaveSet(const int* ids, int count, RefDict** out) {
    bool whole = true;
    // An empty mark is valid for older files, so the mark text can't show whether a first file has
    // been seen.
    bool first = true;
    std::string mark;  // "" for files written before the marks
    for (int i = 0; i < count; ++i) {
        out[i] = nullptr;
        if (!fileExists(savePathOfID(ids[i]))) continue;
        out[i] = loadSave(ids[i]);
        if (!out[i]) {
            whole = false;
            continue;
        }
        auto* own = out[i]->getAs<StringValue>(SAVE_GENERATION_KEY);
        const std::string text = own ? own->value() : std::string();
        if (first) mark = text;
        else if (text != mark) whole = false;
        first = false;
    }
    return whole;
}

// Restores the full set and lays the quick set over it. A damaged full set gives null, while a
// damaged quick set costs just the progress since the last full save. A full file that does not
// exist leaves its entry out of the result, and refusalOfRestoredBattle then refuses the battle.
RefDict* BattleDataManager::loadAll() {
    static const int fullIds[] = {SAVE_DATA_ID_STAGE, SAVE_DATA_ID_COMMANDS_MASTER, SAVE_DATA_ID_UNITS,
                                  SAVE_DATA_ID_BATTLES};
    // The positions count here: fast[0], fast[1] and fast[2] are stage, units and waves below,
    // whereas in the full list the commands come second.
    static const int fastIds[] = {SAVE_DATA_ID_STAGE_FAST, SAVE_DATA_ID_UNITS_FAST, SAVE_DATA_ID_BATTLES_FAST};
    RefDict* full[4];
    RefDict* fast[3];
    if (!loadSaveSet(fullIds, 4, full)) return nullptr;  // the caller says what it does instead
    bool anyFast = fileExists(savePathOfID(SAVE_DATA_ID_STAGE_FAST)) ||
                         fileExists(savePathOfID(SAVE_DATA_ID_UNITS_FAST)) ||
                         fileExists(savePathOfID(SAVE_DATA_ID_BATTLES_FAST));
    // The null tests are needed because loadSaveSet lets absent files pass. A quick set is used
    // whole or not at all, since mixing it file by file could pair a stage with units from another
    // moment.
    if (anyFast && (!loadSaveSet(fastIds, 3, fast) || !fast[0] || !fast[1] || !fast[2])) {
        engine::Log::error(kLogTag, "the quick save is damaged or incomplete; resuming from the full save");
        deleteAllFast();
        anyFast = false;
    }
    // Without quick files the array has not been filled yet, and after a refusal it may hold some
    // of them. Clearing it makes the merges below fall back to the full records.
    if (!anyFast) fast[0] = fast[1] = fast[2] = nullptr;

    RefDict* data = RefDict::create();
    if (RefDict* stage = full[0]) {
        RefDict* typed = restoreLoadDataOfStage(stage);
        if (typed) data->set(JSON_KEY, restoreLoadDataOfStageFast(fast[0], typed));
    }
    if (RefDict* commands = full[1]) {
        data->set("commands", restoreLoadDataOfCommandsMaster(F::arrayOf(commands, "commands")));
    }
    if (RefDict* units = full[2]) {
        RefArray* typed = restoreLoadDataOfUnits(F::arrayOf(units, "mys"));
        data->set("mys", restoreLoadDataOfUnitsFast(F::arrayOf(fast[1], "mys"), typed));
    }
    if (RefDict* battles = full[3]) {
        RefArray* typed = restoreLoadDataOfBattles(F::arrayOf(battles, "battles"));
        data->set("battles", restoreLoadDataOfBattlesFast(F::arrayOf(fast[2], "battles"), typed));
    }
    return data;
}

// Checks what a battle needs in order to run and to end, and returns the first reason against
// resuming it, or an empty string. Files that belong together can still fail here, for instance
// when records were lost in the conversion.
std::string BattleDataManager::refusalOfRestoredBattle(const RefDict* data) {
    if (!data) return "no restored data";
    RefDict* stage = F::dictOf(data, JSON_KEY);
    if (!stage || !stage->getAs<StringValue>("key")) return "no stage key";
    RefArray* waves = F::arrayOf(data, "battles");
    const int count = F::intOf(stage, "battle_count");
    if (count < 1 || !waves || static_cast<size_t>(count) > waves->count()) return "battle count outside the waves";
    // With a count of 3 the running index may be 0, 1 or 2. The count has been checked just
    // before, so at least one index is valid.
    const int running = F::intOf(stage, "battle_stage_index");
    if (running < 0 || running >= count) return "running wave outside the battle count";
    RefArray* party = F::arrayOf(data, "mys");
    if (!party || party->empty()) return "no party";
    RefArray* commands = F::arrayOf(data, "commands");
    if (!commands || commands->empty()) return "no command master";
    return "";
}

// Reads the full stage save alone and ignores a quick one. The result is an empty dictionary and
// not null when the JSON or the stage file is absent, which lets the caller test its count.
RefDict* BattleDataManager::loadStageData() {
    RefDict* result = RefDict::create();
    RefDict* stage = loadSave(SAVE_DATA_ID_STAGE);
    if (!isSaveJsonData() || !stage || stage->count() == 0) return result;
    RefDict* typed = restoreLoadDataOfStage(stage);
    if (typed) result->set(JSON_KEY, typed);
    return result;
}

// Refreshes stageData_ from disk without touching units or waves. If nothing is stored, the stage
// object stays as it is.
void BattleDataManager::initWithClearData() {
    RefDict* data = loadStageData();
    if (data->count() > 0) setupClearData(data);
}

void BattleDataManager::setupClearData(RefDict* data) { setupStageWithData(F::dictOf(data, JSON_KEY)); }

// ===== Queries on the stored files

bool BattleDataManager::isSaveJsonData() { return fileExists(getSaveDirPath() + JSON_FILE); }

// True when the JSON and the full files are there, but it does not open them. A file that exists
// and can't be read is found later, in loadAll.
bool BattleDataManager::isSaveDataOfMake() {
    if (!isSaveJsonData()) return false;
    for (int id = SAVE_DATA_ID_STAGE; id <= SAVE_DATA_ID_COMMANDS_MASTER; ++id) {
        if (!fileExists(savePathOfID(id))) return false;
    }
    return true;
}

// Adds the quick files to that test, so it holds just for a battle that has gone through both
// kinds of save.
bool BattleDataManager::isSaveDataOfBattle() {
    if (!isSaveDataOfMake()) return false;
    for (int id = SAVE_DATA_ID_STAGE_FAST; id <= SAVE_DATA_ID_BATTLES_FAST; ++id) {
        if (!fileExists(savePathOfID(id))) return false;
    }
    return true;
}

// Not a pure query: it first reloads the stage from disk, so changes to stageData_ that have not
// been saved are replaced when a stored stage is found.
bool BattleDataManager::isSaveData() {
    initWithClearData();
    return isSaveJsonData() && !stageData_->isBattleEnded();
}

// Finds a battle that ended before its end was marked as connected. Like isSaveData it reloads the
// stage first. The isSetup test keeps an empty stage object from being judged by its default
// flags.
bool BattleDataManager::isSaveDataOfNoClearConnect() {
    initWithClearData();
    return isSaveDataOfMake() && stageData_->isSetup() && stageData_->isBattleEnded() &&
           !stageData_->getBattleEndedConnected();
}

// ===== Test data

namespace {

// Serves both as the value of an absent field and as the key of a record without an id.
const char* const kMasterDefaultText = "def";

// Turns a JSON list into a dictionary of records keyed by their id, with each field stored as
// text. An absent field reads "def", except the one named by emptyDefaultKey, which reads "". A
// null emptyDefaultKey means that there is no such exception.
RefDict* masterListOfJSON(const VQJSON& json, const std::vector<const char*>& keys, const char* emptyDefaultKey) {
    RefDict* master = RefDict::create();
    const engine::JsonNode& root = json.getJsonData();
    for (size_t i = 0; i < root.count(); ++i) {
        engine::RefPtr<VQJSON> entry = VQJSON::createWithJSON(root.child(i));
        if (!entry || !entry->getJsonData().isObject()) continue;
        RefDict* record = RefDict::create();
        for (const char* key : keys) {
            // Compares through std::string because two equal literals need not share an address.
            const char* def = emptyDefaultKey && std::string(key) == emptyDefaultKey ? "" : kMasterDefaultText;
            record->set(key, StringValue::create(entry->getStringByKey(key, def)));
        }
        master->set(entry->getStringByKey("id", kMasterDefaultText), record);
    }
    return master;
}

// The path shared by both master lists: parse, refuse error 9 as the battle intake does, convert
// and write. The existing file is not touched when the text is refused.
bool saveMasterList(const std::string& text, const std::string& path, SaveDataManager* saves,
                    RefDict* (*convert)(const VQJSON&)) {
    engine::RefPtr<VQJSON> json = VQJSON::createWithJSONString(text);
    if (!json || json->getIntegerByKey("error", 0) == 9) return false;
    return saves->saveAsPlist(convert(*json), path);
}

}  // namespace

// sboss_type defaults to an empty text, so that a character sent without it does not carry "def"
// as its type.
RefDict* BattleDataManager::createCharacterMasterDataWithJSON(const VQJSON& json) {
    return masterListOfJSON(json,
                            {"name", "sboss_type", "description", "size", "id", "rare", "attribute", "move",
                             "atk_type", "hp_default", "atk_default", "def_default", "re_default", "spd_default"},
                            "sboss_type");
}

// Holds the same field names as a command of the battle JSON, which is why loadTestBattle can feed
// this file to the command restore.
RefDict* BattleDataManager::createCommandMasterDataWithJSON(const VQJSON& json) {
    return masterListOfJSON(json,
                            {"name", "wait", "wait_back", "id", "effect_file_id", "kind", "type", "lv", "target",
                             "num", "atk_sum", "atk", "buf", "del_flg", "message", "status", "turn", "attribute",
                             "is_special", "cost", "idling", "per", "damage"},
                            nullptr);
}

const char* BattleDataManager::getCommandTypeString(int type) { return BattleEnumNames::getCommandTypeString(type); }

const char* BattleDataManager::getCommandTargetTypeString(int target) {
    return BattleEnumNames::getCommandTargetTypeString(target);
}

const char* BattleDataManager::getCommandKindString(int kind) { return BattleEnumNames::getCommandKindString(kind); }

// The command path is the file that saveCommandMasterDataWithString writes, so a test battle uses
// the commands stored last.
BattleDataManager::TestBattlePaths BattleDataManager::defaultTestBattlePaths() const {
    return {"save/sv_battle_stage_test.plist", getSaveDirPath() + "command_master.plist",
            "save/sv_battle_units_test.plist", "save/sv_battle_battles_test.plist"};
}

RefDict* BattleDataManager::loadTestBattle() { return loadTestBattle(defaultTestBattlePaths()); }

// Follows loadAll but has no quick files, no marks and no check of the whole. A file that does not
// load leaves its entry out of the result.
RefDict* BattleDataManager::loadTestBattle(const TestBattlePaths& paths) {
    RefDict* data = RefDict::create();
    if (RefDict* stage = saveDataManager_->loadPlistFromAppDirectory(paths.stage)) {
        if (RefDict* typed = restoreLoadDataOfStage(stage)) data->set(JSON_KEY, typed);
    }
    if (RefDict* commands = saveDataManager_->loadPlistFromAppDirectory(paths.commands)) {
        RefArray* saved = F::arrayOf(commands, "commands");
        // The file name decides how the content is read. A master file holds its records directly
        // under their ids, while a command save holds a list under "commands", so the first kind
        // is turned into a list before the restore.
        if (paths.commands.find("command_master.plist") != std::string::npos) {
            // A master file keys its records by id, in the file's order.
            saved = RefArray::create();
            for (const auto& entry : *commands) {
                if (dynamic_cast<RefDict*>(entry.second)) saved->append(entry.second);
            }
        }
        data->set("commands", restoreLoadDataOfCommandsMaster(saved));
    }
    if (RefDict* units = saveDataManager_->loadPlistFromAppDirectory(paths.units)) {
        data->set("mys", restoreLoadDataOfUnits(F::arrayOf(units, "mys")));
    }
    if (RefDict* battles = saveDataManager_->loadPlistFromAppDirectory(paths.battles)) {
        data->set("battles", restoreLoadDataOfBattles(F::arrayOf(battles, "battles")));
    }
    return data;
}

void BattleDataManager::initTestBattleData(const TestBattlePaths& paths) { setupAllData(loadTestBattle(paths)); }

bool BattleDataManager::saveCharacterMasterDataWithString(const std::string& text) {
    return saveMasterList(text, getSaveDirPath() + "character_master.plist", saveDataManager_.get(),
                          createCharacterMasterDataWithJSON);
}

bool BattleDataManager::saveCommandMasterDataWithString(const std::string& text) {
    return saveMasterList(text, getSaveDirPath() + "command_master.plist", saveDataManager_.get(),
                          createCommandMasterDataWithJSON);
}

// ===== Characters and waves

BattleUnit* BattleDataManager::getUnitByNumber(unsigned number) const {
    // Compares character numbers and not list positions. The static cast holds because
    // setupUnitsWithData puts nothing but BattleUnit objects into units_.
    for (RefObject* o : *units_) {
        auto* unit = static_cast<BattleUnit*>(o);
        if (unit->getCharacterNumber() == number) return unit;
    }
    return nullptr;
}

// Bounded by the stage's battle count and not by the length of the list, so waves sent beyond
// battle_count can't be reached.
BattleData* BattleDataManager::getBattleDataByIndex(int index) const {
    if (index < 0 || index >= stageData_->getBattleCount()) return nullptr;
    return battles_->atAs<BattleData>(static_cast<size_t>(index));
}

int BattleDataManager::getRunningBattleDataIndex() const { return stageData_->getStageIndex(); }

// Null when the stage index lies outside the battle count. The enemy queries below pass that on as
// null.
BattleData* BattleDataManager::getRunningBattleData() const {
    return getBattleDataByIndex(getRunningBattleDataIndex());
}

RefArray* BattleDataManager::getEnemiesOfStage() const {
    BattleData* wave = getRunningBattleData();
    return wave ? wave->getEnemies() : nullptr;
}

BattleEnemy* BattleDataManager::getEnemyByNumber(unsigned number) const {
    BattleData* wave = getRunningBattleData();
    return wave ? wave->getEnemyByNumber(number) : nullptr;
}

// Units are tried first. The order does not change the result, as units have the numbers 1 to 6
// and enemies start at 7. Enemies are searched in the running wave alone, so the same number means
// another character after a wave change.
BattleCharacter* BattleDataManager::getCharacterByNumber(unsigned number) const {
    if (BattleUnit* unit = getUnitByNumber(number)) return unit;
    return getEnemyByNumber(number);
}

namespace {

// Returns a new list that refers to the same characters, so changing the list does not alter
// units_ or a wave. If nothing matches, the list is empty and not null.
template <class Keep>
RefArray* filtered(RefArray* characters, Keep keep) {
    RefArray* list = RefArray::create();
    for (RefObject* o : engine::each(characters)) {
        auto* c = dynamic_cast<BattleCharacter*>(o);
        if (c && keep(c)) list->append(c);
    }
    return list;
}

void appendAll(RefArray* to, RefArray* from) {
    for (RefObject* o : engine::each(from)) to->append(o);
}

}  // namespace

RefArray* BattleDataManager::getUnitsByAlive() const {
    return filtered(units_.get(), [](BattleCharacter* c) { return c->isAlive(); });
}

RefArray* BattleDataManager::getUnitsInBattle() const {
    return filtered(units_.get(), [](BattleCharacter* c) {
        return c->isAlive() && c->getPositionStatus() == BattleCharacter::POSITION_STATUS_FIELD;
    });
}

// Null means that the party is too small to have a bench, while an empty list means that nobody
// alive is waiting there. Callers have to accept both.
RefArray* BattleDataManager::getBenchWarmers() const {
    if (units_->count() < static_cast<size_t>(PARTY_SIZE_MAX)) return nullptr;
    return filtered(units_.get(), [](BattleCharacter* c) {
        return c->isAlive() && c->getPositionStatus() == BattleCharacter::POSITION_STATUS_BENCH;
    });
}

RefArray* BattleDataManager::getEnemiesByAliveOfStage() const {
    return filtered(getEnemiesOfStage(), [](BattleCharacter* c) { return c->isAlive(); });
}

// Units have to be alive and on the field, but the enemies of the wave are added as they are, dead
// ones included.
RefArray* BattleDataManager::getCharactersInBattle() const {
    RefArray* list = getUnitsInBattle();
    appendAll(list, getEnemiesOfStage());
    return list;
}

// Takes in bench units and the dead too. The gauge update, the transformation check and the file
// copies rely on seeing them all.
RefArray* BattleDataManager::getAllCharactersOfStage() const {
    RefArray* list = RefArray::create();
    appendAll(list, units_.get());
    appendAll(list, getEnemiesOfStage());
    return list;
}

RefArray* BattleDataManager::restrictToEnabledTarget(RefArray* characters) {
    return filtered(characters, [](BattleCharacter* c) { return c->isTargetEnable(); });
}

RefArray* BattleDataManager::restrictToAbnormalStatus(RefArray* characters) {
    return filtered(characters, [](BattleCharacter* c) { return c->isAddedAbnormalEffect(); });
}

// Picks the living unit with the smallest wait among those charging or ready, so a queued unit is
// passed over. With equal waits the earlier one in the party stays, because the comparison is
// strict. Null means that no unit qualifies.
BattleCharacter* BattleDataManager::getCharacterByNextAttacker() const {
    BattleCharacter* next = nullptr;
    for (RefObject* o : *units_) {
        auto* unit = static_cast<BattleCharacter*>(o);
        int status = unit->getATStatus();
        if (!unit->isAlive()) continue;
        if (status != BattleCharacter::AT_STATUS_CHARGING && status != BattleCharacter::AT_STATUS_READY) continue;
        if (!next || unit->getWait() < next->getWait()) next = unit;
    }
    return next;
}

// Gives the six fixed numbers of a side, 7 to 12 for enemies and 1 to 6 otherwise, whether or not
// a character stands behind each of them.
std::vector<int> BattleDataManager::getCharacterNumbersForType(int type) const {
    int first = type == BattleCharacter::CHARACTER_TYPE_ENEMY ? 7 : 1;
    std::vector<int> numbers;
    for (int i = 0; i < 6; ++i) numbers.push_back(first + i);
    return numbers;
}

// The rates belong to the places in a side and add up to 100: 25 for each of the first three, then
// 9, 8 and 8. For enemies this gives 25 to number 7 and 9 to number 10.
std::map<int, float> BattleDataManager::getRatesForCharacterNum(int type) const {
    static const float rates[] = {25.0f, 25.0f, 25.0f, 9.0f, 8.0f, 8.0f};
    std::map<int, float> map;
    std::vector<int> numbers = getCharacterNumbersForType(type);
    for (size_t i = 0; i < numbers.size(); ++i) map[numbers[i]] = rates[i];
    return map;
}

// Goes from the boss entry of the stage to its place in the enemy list of that wave. Null is the
// answer if the wave has no boss entry, does not exist, or the place is negative; the negative
// test has to come before the cast to size_t.
BattleCharacter* BattleDataManager::getSpecialBossByStageIndex(int index) const {
    BattleSpecialBoss* entry = stageData_->getSpecialBossByStageIndex(index);
    BattleData* wave = entry ? getBattleDataByIndex(index) : nullptr;
    if (!wave) return nullptr;
    int place = entry->getEnemiesIndex();
    if (place < 0) return nullptr;
    return characterAt(wave->getEnemies(), static_cast<size_t>(place));
}

// 0 stands for a boss without HP as well as for a wave without a boss.
int BattleDataManager::getRemainingHPOfSpecialBoss() const {
    BattleCharacter* boss = getSpecialBossByStageIndex(getRunningBattleDataIndex());
    return boss ? boss->getHP() : 0;
}

int BattleDataManager::getTotalDamageOfStageAtSpecialBoss() const {
    BattleCharacter* boss = getSpecialBossByStageIndex(getRunningBattleDataIndex());
    return boss ? boss->getTotalDamageOfStage() : 0;
}

int BattleDataManager::getTotalDamageOfStageAtCharacter(unsigned number) const {
    BattleCharacter* c = getCharacterByNumber(number);
    return c ? c->getTotalDamageOfStage() : 0;
}

// With 3 waves index 1 gives 2 >= 3, which is false, and index 2 gives 3 >= 3, which is true. The
// sum is made in long long so that adding 1 can't overflow an int.
bool BattleDataManager::isLastStage() const {
    // At or past the count: a wave beyond it must still end the battle.
    return static_cast<long long>(getRunningBattleDataIndex()) + 1 >= stageData_->getBattleCount();
}

// Stays on the last wave instead of moving past it, which keeps getRunningBattleData valid.
void BattleDataManager::addRunningBattleDataIndexOfNextStage() {
    if (!isLastStage()) stageData_->addNextStageIndex();
}

RefArray* BattleDataManager::getTalkListWithStageIndex(int index) const {
    BattleData* wave = getBattleDataByIndex(index);
    return wave ? wave->getStartTalk() : nullptr;
}

RefArray* BattleDataManager::getEndTalkListWithStageIndex(int index) const {
    BattleData* wave = getBattleDataByIndex(index);
    return wave ? wave->getEndTalk() : nullptr;
}

// Skips the dead so that die() does not run a second time for them.
void BattleDataManager::killEnemyOfAll() {
    for (RefObject* o : engine::each(getEnemiesOfStage())) {
        auto* enemy = static_cast<BattleCharacter*>(o);
        if (enemy->isAlive()) enemy->die();
    }
}

// Also true for a wave whose enemy list is empty.
bool BattleDataManager::isEnemyAllKillOfStage() const { return getEnemiesByAliveOfStage()->empty(); }

bool BattleDataManager::isGameOver() const { return BattleSystem::sharedSystem()->getLogics()->isLoseOfUnits(); }

// A stage without a continue limit can be continued without end. With a limit, the remaining count
// has to be above 0.
bool BattleDataManager::canContinue() const {
    if (stageData_ && stageData_->isSetContinueLimit()) return stageData_->getRemainingContinueCount() > 0;
    return true;
}

// The 10 also applies while there is no stage data.
int BattleDataManager::getCountMaxOfForcingCommand() const {
    return stageData_ && stageData_->getBattleType() == BattleStageData::BATTLE_TYPE_PVP ? 20 : 10;
}

// Returns the first marked character of a side. setTargetingCharacter clears the whole side before
// it marks, so there is at most one as long as marks are set through it.
BattleCharacter* BattleDataManager::searchTargetingCharacter(int type) const {
    RefArray* side = type == BattleCharacter::CHARACTER_TYPE_UNIT ? units_.get() : getEnemiesOfStage();
    for (RefObject* o : engine::each(side)) {
        auto* c = static_cast<BattleCharacter*>(o);
        if (c->isTargeting()) return c;
    }
    return nullptr;
}

// Works as a switch. With enemy 8 marked, touching 9 moves the mark to 9, and touching 8 again
// removes it. Touching a character that can't be targeted clears the mark of its side without
// setting a new one. The other side is not affected.
void BattleDataManager::setTargetingCharacter(unsigned number) {
    bool unitSide = BattleCharacter::isUnitNumber(number);
    int type = unitSide ? BattleCharacter::CHARACTER_TYPE_UNIT : BattleCharacter::CHARACTER_TYPE_ENEMY;
    // Has to be read before the loop clears the marks; afterwards nothing would show that the
    // touched character was the marked one.
    BattleCharacter* marked = searchTargetingCharacter(type);
    unsigned markedNumber = marked ? marked->getCharacterNumber() : 0;
    for (RefObject* o : engine::each(unitSide ? units_.get() : getEnemiesOfStage())) {
        static_cast<BattleCharacter*>(o)->setTargeting(false);
    }
    BattleCharacter* touched = unitSide ? static_cast<BattleCharacter*>(getUnitByNumber(number))
                                        : static_cast<BattleCharacter*>(getEnemyByNumber(number));
    if (touched && touched->isTargetEnable() && (!marked || markedNumber != number)) touched->setTargeting(true);
}

// Ignores unit numbers, so a touch meant for enemies can't change the mark on the party.
void BattleDataManager::setTargetingEnemy(unsigned number) {
    if (!BattleCharacter::isUnitNumber(number)) setTargetingCharacter(number);
}

void BattleDataManager::setTargetingUnit(unsigned number) {
    if (BattleCharacter::isUnitNumber(number)) setTargetingCharacter(number);
}

// Builds the dummy on the first request and keeps it, so later requests for a number return the
// same object. The cache is shared with getDummyBattleEnemy, which works because the two sides use
// different numbers.
BattleUnit* BattleDataManager::getDummyBattleUnit(unsigned number) {
    std::string key = std::to_string(number);
    if (auto* cached = dummyCache_->getAs<BattleUnit>(key)) return cached;
    BattleUnit* unit = BattleUnit::createDummyWithCharacterNumber(number);
    if (!unit) return nullptr;
    unit->setupWithData(dummyCharacterData_.get());
    dummyCache_->set(key, unit);
    return unit;
}

BattleEnemy* BattleDataManager::getDummyBattleEnemy(unsigned number) {
    std::string key = std::to_string(number);
    if (auto* cached = dummyCache_->getAs<BattleEnemy>(key)) return cached;
    BattleEnemy* enemy = BattleEnemy::createDummyWithCharacterNumber(number);
    if (!enemy) return nullptr;
    enemy->setupWithData(dummyCharacterData_.get());
    dummyCache_->set(key, enemy);
    return enemy;
}

// ===== Commands

CharacterCommand* BattleDataManager::getCommandMasterDataByID(int id) const {
    // Searches from the start, so if an id occurs twice the first command in the list is used.
    for (RefObject* o : *commandsMaster_) {
        auto* command = static_cast<CharacterCommand*>(o);
        if (command->getID() == id) return command;
    }
    return nullptr;
}

// Returns one command per id, in the order of the character's ids. An unknown id becomes a blank
// command instead of being left out, so the positions in the list still match the command slots.
RefArray* BattleDataManager::getCommandsMasterDataByCharacter(BattleCharacter* character) const {
    if (!character) return nullptr;
    RefArray* list = RefArray::create();
    for (int id : character->getCommandMasterIDs()) {
        CharacterCommand* command = getCommandMasterDataByID(id);
        list->append(command ? command : CharacterCommand::createBlank());
    }
    return list;
}

// ===== Gauges and actions

void BattleDataManager::updateAT(float elapsed) {
    // Moves all gauges before anyone is queued, so several characters can be ready in the same
    // call. The one that sorts first by wait is queued and the battle changes to the action phase;
    // the others stay ready.
    RefArray* ready = RefArray::create();
    for (RefObject* o : *getAllCharactersOfStage()) {
        auto* c = static_cast<BattleCharacter*>(o);
        c->updateAT(elapsed);
        if (c->getATStatus() == BattleCharacter::AT_STATUS_READY) ready->append(c);
    }
    comboData_->updateAT(elapsed);
    // Comes after the gauge loop so that the order shown for the units rests on their new waits,
    // and before the early return so that it is refreshed when nobody is ready.
    assignATOrder();
    if (ready->empty()) return;
    needChangeUnitPhase_ = false;
    if (registerCharacterToActionQueue(ready, 1)) {
        BattleSystem::sharedSystem()->changePhase(BattleSystem::PHASE_BATTLE_IN_ACTION_INIT);
    }
}

// Numbers the targetable units from 1 by rising wait and gives the others -1. With waits 30, 10
// and 10 for units 1, 2 and 3, unit 2 gets 1, unit 3 gets 2 and unit 1 gets 3.
void BattleDataManager::assignATOrder() {
    struct Entry {
        BattleCharacter* unit;
        float wait;
    };
    std::vector<Entry> order;
    for (RefObject* o : *units_) {
        auto* unit = dynamic_cast<BattleCharacter*>(o);
        if (!unit) break;
        if (unit->isTargetEnable()) {
            order.push_back({unit, unit->getWait()});
        } else {
            unit->setATOrder(-1);
        }
    }
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        // Equal waits are settled by character number. std::sort does not keep the order of equal
        // elements, so without this the places of two such units could change from call to call.
        if (a.wait != b.wait) return a.wait < b.wait;
        return a.unit->getCharacterNumber() < b.unit->getCharacterNumber();
    });
    for (size_t k = 0; k < order.size(); ++k) order[k].unit->setATOrder(static_cast<int>(k) + 1);
}

// Queues up to count characters in the order given by the battle logic. A negative count is
// treated as 0. The result says that there were characters to choose from, not how many were
// queued.
bool BattleDataManager::registerCharacterToActionQueue(RefArray* characters, int count) {
    if (!characters || characters->empty()) return false;
    RefArray* sorted = BattleSystem::sharedSystem()->getLogics()->sortObjectsByWait(characters);
    size_t n = sorted ? std::min(sorted->count(), static_cast<size_t>(std::max(count, 0))) : 0;
    for (size_t i = 0; i < n; ++i) {
        auto* c = sorted->atAs<BattleCharacter>(i);
        BattleActionData* action = c ? BattleActionData::create() : nullptr;
        if (!action) continue;
        action->setActionCharaNumber(c->getCharacterNumber());
        actionQueue_->enqueue(action);
        // updateAT gathers characters whose status is ready, so this status keeps one with a
        // waiting action from being picked again.
        c->setATStatus(BattleCharacter::AT_STATUS_QUEUED);
    }
    return true;
}

void BattleDataManager::resetActionQueue() {
    // Each owner goes back to charging as its action is dropped. Left at queued, it would wait for
    // an action that is no longer there.
    while (actionQueue_->isKeepingData()) {
        BattleActionData* action = actionQueue_->dequeue();
        BattleCharacter* c = action ? getCharacterByNumber(action->getActionCharaNumber()) : nullptr;
        if (c) c->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
    }
}

void BattleDataManager::resultingInCurrentAction() { resultingInAction(actionQueue_->getCurrentQueue()); }

// Fills an action step by step, and the order carries meaning. The executor is updated first, then
// it is judged whether it can act, then its own results and commands are set. Its results from
// before the action are applied ahead of the choice of targets, so that step works with the
// changed state.
void BattleDataManager::resultingInAction(BattleActionData* action) {
    if (!action) return;
    BattleCharacter* executor = getCharacterByNumber(action->getActionCharaNumber());
    if (!executor) {
        // Nothing can act for a number the battle does not know.
        action->setExecutable(false);
        clearDropItem();
        return;
    }
    BattleLogics* rules = BattleSystem::sharedSystem()->getLogics();
    executor->updateBeforeExecuteCommand();
    action->setExecutable(rules->judgeExecutable(action));
    rules->setExecutorResultsToActionData(action, executor);
    rules->setExecuteCommandsToActionData(action, executor);
    rules->applyExecutorResultsForBeforeAction(action);
    rules->setTargetsAndResultsToActionData(action, executor);
    // Only an enemy's free choice may be replaced. Commands forced on it, such as a transformation
    // or the closing action of a boss, have to stay as they were set.
    if (executor->getCharacterType() == BattleCharacter::CHARACTER_TYPE_ENEMY &&
        action->getForceCommandIDs().empty()) {
        rules->replaceActionDataIfNecessary(action, executor);
    }
    // An action that is not carried out must leave no drops behind.
    if (!action->isExecutable()) clearDropItem();
}

// Applies to the executor what the action did to itself, summed over the results of one command.
// Targets are not changed here. MP damage goes through chargeMP as a negative amount: with a loss
// of 30 and a gain of 10 it is called with -30 and then with 10.
void BattleDataManager::updateCharacterDataForFinishAction(BattleActionData* action, int actionId) {
    BattleCharacter* executor = action ? getCharacterByNumber(action->getActionCharaNumber()) : nullptr;
    if (!executor) return;
    executor->updateExecutedCommand(action->getCommand(actionId));
    for (RefObject* o : engine::each(action->getResults(actionId))) {
        auto* result = dynamic_cast<BattleActionResultData*>(o);
        if (!result) continue;
        executor->receiveDamage(result->getTotalDamageOfExecutor());
        executor->recover(result->getTotalRecoveryOfExecutor());
        executor->chargeMP(-static_cast<float>(result->getTotalMPDamageOfExecutor()));
        executor->chargeMP(static_cast<float>(result->getTotalMPRecoveryOfExecutor()));
    }
}

// ===== Forced actions

int BattleDataManager::getEnabledIndexOfForceActionConfig() const {
    // Finds the next forced action that has not been used; -1 means that none is left.
    for (size_t i = 0; i < forceActionConfigs_.size(); ++i) {
        if (forceActionConfigs_[i].enabled) return static_cast<int>(i);
    }
    return -1;
}

// Uses one forced action per call, so the caller repeats it for the next. When all are used up the
// list is cleared. False means that nothing was queued, either because no action was left or
// because its character or commands were not there.
bool BattleDataManager::setupForceActionInit() {
    int index = getEnabledIndexOfForceActionConfig();
    if (index < 0) {
        forceActionConfigs_.clear();
        return false;
    }
    ForceActionConfig config = forceActionConfigs_[static_cast<size_t>(index)];
    BattleCharacter* c = config.characterNumber > 0 ? getCharacterByNumber(config.characterNumber) : nullptr;
    bool queued = resetActionQueueByCharacterAndCommandOfForce(c, config.commandIds);
    // Marked as used even if the queueing failed; otherwise a character that no longer exists
    // would be tried again on each call.
    forceActionConfigs_[static_cast<size_t>(index)].enabled = false;
    // queued is true just for a character that is not null, so c can be used here without a test.
    // If the forced command is the character's transformation, its number is noted, and
    // endStandByOfUntransformedCharacters later checks whether the change took place.
    if (queued && c->getTransformationStatus() == BattleCharacter::TRANSFORMATION_STATUS_DUE && c->getCharacterData()) {
        int id = c->getCharacterData()->getTransformationCommandID();
        if (std::find(config.commandIds.begin(), config.commandIds.end(), id) != config.commandIds.end()) {
            forcedTransformations_.push_back(c->getCharacterNumber());
        }
    }
    return queued;
}

// Throws out the waiting actions and puts in a single one for this character, marked as forced
// with the given commands. The arguments are tested first, so a call without a character or ids
// leaves the queue as it was.
bool BattleDataManager::resetActionQueueByCharacterAndCommandOfForce(BattleCharacter* character,
                                                                     const std::vector<int>& ids) {
    if (!character || ids.empty()) return false;
    resetActionQueue();
    RefArray* one = RefArray::create();
    one->append(character);
    registerCharacterToActionQueue(one, 1);
    // The queue has just been emptied and refilled with one character, so its current entry is the
    // action to be forced.
    BattleActionData* action = actionQueue_->getCurrentQueue();
    if (!action) return false;
    action->setForcing(true);
    action->setForceCommandIDs(ids);
    character->setWait(100.0f);
    return true;
}

// The result tells whether the running wave has a special boss, not whether an action was set up:
// a boss without a battle end command gives true and leaves the list empty. Older forced actions
// are dropped in each case.
bool BattleDataManager::setupForceBossActionOfBattleEnd() {
    forceActionConfigs_.clear();
    BattleCharacter* boss = getSpecialBossByStageIndex(getRunningBattleDataIndex());
    if (!boss) return false;
    BattleData* wave = getRunningBattleData();
    if (wave && wave->isSetBattleEndCommand()) {
        ForceActionConfig config;
        config.characterNumber = static_cast<int>(boss->getCharacterNumber());
        config.commandIds.push_back(commandIdOfText(wave->getBattleEndCommand()));
        forceActionConfigs_.push_back(config);
    }
    return true;
}

// Sets up one forced action for each character that is due to transform, and setupForceActionInit
// then takes them one after another. If nobody is due, the list is left as it was.
void BattleDataManager::setupForcingCommandOfTransformation() {
    RefArray* standBy = getCharactersOfTransformationStandBy();
    if (!standBy) return;
    forceActionConfigs_.clear();
    for (RefObject* o : *standBy) {
        auto* c = static_cast<BattleCharacter*>(o);
        // A missing id reads 0; every id of 0 or less means no transformation command.
        int id = c->getCharacterData() ? c->getCharacterData()->getTransformationCommandID() : 0;
        if (id <= 0) continue;
        ForceActionConfig config;
        config.characterNumber = static_cast<int>(c->getCharacterNumber());
        config.commandIds.push_back(id);
        forceActionConfigs_.push_back(config);
    }
}

// ===== Transformation

void BattleDataManager::endStandByOfUntransformedCharacters() {
    // Swapping empties the member, so each number is dealt with once and the next round starts
    // clean.
    std::vector<unsigned> forced;
    forced.swap(forcedTransformations_);
    for (unsigned number : forced) {
        BattleCharacter* c = getCharacterByNumber(number);
        // A character still due after its transformation command has run did not change. One that
        // did change, or that is gone, is passed over.
        if (!c || c->getTransformationStatus() != BattleCharacter::TRANSFORMATION_STATUS_DUE) continue;
        engine::Log::info(kLogTag, "character " + std::to_string(number) + " did not transform; no longer due");
        c->setTransformationStatus(BattleCharacter::TRANSFORMATION_STATUS_NONE);
        // Remembered so that updateCharactersTransformationStatus does not mark the character
        // again. It is still dead and still has transformation data, so the same attempt would
        // otherwise repeat without end.
        failedTransformations_.push_back(number);
    }
}

// Marks the dead that can take on another form. Such a character has no transformation status yet,
// has data for a second form and has not failed before.
void BattleDataManager::updateCharactersTransformationStatus() {
    for (RefObject* o : *getAllCharactersOfStage()) {
        auto* c = static_cast<BattleCharacter*>(o);
        if (c->isAlive() || c->getTransformationStatus() != BattleCharacter::TRANSFORMATION_STATUS_NONE) continue;
        if (std::find(failedTransformations_.begin(), failedTransformations_.end(), c->getCharacterNumber()) !=
            failedTransformations_.end()) {
            continue;
        }
        if (c->getCharacterData() && c->getCharacterData()->getTransformationData()) {
            c->setTransformationStatus(BattleCharacter::TRANSFORMATION_STATUS_DUE);
        }
    }
}

// Null instead of an empty list when nobody is due, which existTransformationStandByCharacters and
// setupForcingCommandOfTransformation rely on.
RefArray* BattleDataManager::getCharactersOfTransformationStandBy() const {
    RefArray* list = filtered(getAllCharactersOfStage(), [](BattleCharacter* c) {
        return c->getTransformationStatus() == BattleCharacter::TRANSFORMATION_STATUS_DUE;
    });
    return list->empty() ? nullptr : list;
}

bool BattleDataManager::existTransformationStandByCharacters() const {
    return getCharactersOfTransformationStandBy() != nullptr;
}

// Carries out the change and then brings the picture into line. The files of the new form are
// copied before the layer manager is told to switch the character's layer and refresh its HP
// display.
void BattleDataManager::transformCharacter(RefDict* data) {
    int number = F::intOf(data, "executor_number");
    // The sign is tested before the cast, since a negative number would become a large unsigned
    // one.
    BattleCharacter* c = number > 0 ? getCharacterByNumber(static_cast<unsigned>(number)) : nullptr;
    if (!c) return;
    c->transform();
    copyCharacterAtlasFiles(c);
    copyCharacterMotionFiles(c);
    BattleLayerManager* layers = BattleSystem::sharedSystem()->getLayerManager();
    layers->transformedCharacterLayer(c->getCharacterNumber());
    layers->updateHPLayersOfCharacter(c->getCharacterNumber(), 0);
}

// ===== Unit change, revival, waves

void BattleDataManager::changeBattleUnit() {
    // Brings in at most one bench unit per call, and just when a party member has fallen. A party
    // without a bench gives a null list, which characterAt accepts.
    bool anyDown = false;
    for (RefObject* o : *units_) anyDown = anyDown || !static_cast<BattleCharacter*>(o)->isAlive();
    if (!anyDown) return;
    RefArray* bench = getBenchWarmers();
    if (BattleCharacter* first = characterAt(bench, 0)) first->enterBattle();
}

// Revives the whole party, bench included, and gives both sides new waits. The smaller wait acts
// first, so the ranges of 70 to 100 for units and 230 to 260 for enemies favour the revived party.
// The result is true in each case.
bool BattleDataManager::resurrection() {
    BattleLogics* rules = BattleSystem::sharedSystem()->getLogics();
    for (RefObject* o : *units_) {
        auto* unit = static_cast<BattleCharacter*>(o);
        unit->resurrection();
        unit->setWait(100.0f + rules->wait(70.0f, 100.0f));
    }
    for (RefObject* o : engine::each(getEnemiesOfStage())) {
        static_cast<BattleCharacter*>(o)->setWait(100.0f + rules->wait(230.0f, 260.0f));
    }
    return true;
}

void BattleDataManager::setupNextBattle() {
    // Prepares the party alone, as the next wave brings its own enemies.
    for (RefObject* o : *units_) static_cast<BattleCharacter*>(o)->setupNextBattle();
}

// Run when a wave begins. It works on the running wave, so the stage index must already have been
// moved on; otherwise the files and characters of the previous wave would be prepared.
void BattleDataManager::setupStageStart() {
    copyCharacterAtlasFiles();
    copyCharacterMotionFiles();
    if (SkeletonCache* cache = ResourcesManager::sharedManager()->getMotionResources()) cache->setupForStageStart();
    for (RefObject* o : *getAllCharactersOfStage()) static_cast<BattleCharacter*>(o)->setupBattleStart();
    comboData_->resetHit();
    stageData_->setEnteredStageByEnemies(false);
    forgetFailedTransformationsOfEnemies();
}

// Enemy numbers are used again in each wave, so a failure noted for number 7 must not hold back
// the next enemy 7. Units stay the same characters and keep their entries: 2, 7 and 9 become just
// 2.
void BattleDataManager::forgetFailedTransformationsOfEnemies() {
    failedTransformations_.erase(std::remove_if(failedTransformations_.begin(), failedTransformations_.end(),
                                                [](unsigned n) { return !BattleCharacter::isUnitNumber(n); }),
                                 failedTransformations_.end());
}

void BattleDataManager::copyCharacterAtlasFiles() {
    ResourcesManager::sharedManager()->copyCharacterTextureFiles(getAllCharactersOfStage());
}

void BattleDataManager::copyCharacterMotionFiles() {
    ResourcesManager::sharedManager()->copyCharacterMotionFiles(getAllCharactersOfStage());
}

// Wraps the character in a list, because the resource manager takes lists. Used after a
// transformation, when the files of one character have changed.
void BattleDataManager::copyCharacterAtlasFiles(BattleCharacter* character) {
    if (!character) return;
    RefArray* one = RefArray::create();
    one->append(character);
    ResourcesManager::sharedManager()->copyCharacterTextureFiles(one);
}

void BattleDataManager::copyCharacterMotionFiles(BattleCharacter* character) {
    if (!character) return;
    RefArray* one = RefArray::create();
    one->append(character);
    ResourcesManager::sharedManager()->copyCharacterMotionFiles(one);
}

// Loads the formation table named in the boss configuration. An empty table means that the
// character is null, has no boss configuration or names no file.
BattleCharacter::FormationTable BattleDataManager::makeFormationsBySpecialBossCharacter(
    BattleCharacter* character) const {
    BattleBossConfig* config = character ? character->getBossConfig() : nullptr;
    if (!config || config->getFormationFileName().empty()) return {};
    return BattleCharacter::makeFormationsFromDictionary(
        ResourcesManager::loadPlist("formations/" + config->getFormationFileName()));
}

// ===== Drops

void BattleDataManager::addDropItem(int type, int count, int dropper, int collector) {
    dropItem_->addDropData(type, count, dropper, collector);
}

// Splits a drop record by collector: each character in battle with a positive total gets an entry
// of its own, while the dropper and the type stay the same.
void BattleDataManager::addDropItem(BattleResultDropItemData* record) {
    if (!record) return;
    for (RefObject* o : *getCharactersInBattle()) {
        auto* c = static_cast<BattleCharacter*>(o);
        int number = static_cast<int>(c->getCharacterNumber());
        int total = record->dropCountTotalWithTargetNumber(number);
        if (total > 0) addDropItem(record->getType(), total, static_cast<int>(record->getDropperNumber()), number);
    }
}

void BattleDataManager::clearDropItem() { dropItem_->clear(); }

// Looks at the characters in battle, so a fallen or benched unit receives nothing. The collected
// drops stay stored until clearDropItem is called.
void BattleDataManager::healDropItems() {
    for (RefObject* o : *getCharactersInBattle()) {
        auto* c = static_cast<BattleCharacter*>(o);
        int number = static_cast<int>(c->getCharacterNumber());
        int hp = dropItem_->getTotalCountWithTypeAndCollectorNumber(number, 1);
        if (hp > 0) c->recoverByDropItem(hp, 1);
        int mp = dropItem_->getTotalCountWithTypeAndCollectorNumber(number, 2);
        if (mp > 0) c->chargeMPByDropItem(mp, 2);
    }
}

// Types 1 to 5 start with the same rule, and PVP then replaces those of types 1 and 2. Entries are
// added in order of type, so type 1 sits at index 0 and type 2 at index 1.
void BattleDataManager::setupDropItemConfigs() {
    dropItemConfigs_.clear();
    for (int type = 1; type <= 5; ++type) dropItemConfigs_.push_back({type, false, true});
    if (BattleSystem::sharedSystem()->isPVP()) {
        dropItemConfigs_[0] = {1, false, false};
        dropItemConfigs_[1] = {2, true, true};
    }
}

// An unknown type returns an entry of type 0. Real types start at 1, so isDropItemFromCharacter
// can read 0 as not found.
BattleDataManager::DropItemConfig BattleDataManager::getDropItemConfigByType(int type) const {
    for (const DropItemConfig& config : dropItemConfigs_) {
        if (config.type == type) return config;
    }
    return {0, false, false};
}

// Picks the rule by the side of the dropping character. Until setupDropItemConfigs has run the
// list is empty and the answer is false.
bool BattleDataManager::isDropItemFromCharacter(BattleCharacter* character, int type) const {
    if (!character || dropItemConfigs_.empty()) return false;
    DropItemConfig config = getDropItemConfigByType(type);
    if (config.type == 0) return false;
    return character->isUnit() ? config.fromUnits : config.fromEnemies;
}

// ===== Attack types

RefDict* BattleDataManager::loadAttackTypeConfigFile() const {
    // Looks for a configuration file in the app's writable folder. Null stands for no file, one
    // that can't be loaded, or one without entries, and setupAttackTypeConfigs then uses the
    // built-in defaults.
    char path[1024];
    std::snprintf(path, sizeof path, "%s%s/%s", VQFileUtils::writablePathForApp().c_str(), "character_conf",
                  "attack_type_conf.plist");
    if (!fileExists(path)) return nullptr;
    RefDict* data = ResourcesManager::loadPlist(path);
    return data && data->count() > 0 ? data : nullptr;
}

// The file replaces the defaults as a whole; the two are not mixed, so a type that the file leaves
// out has no configuration. Rows that are no dictionaries are skipped.
void BattleDataManager::setupAttackTypeConfigs() {
    RefDict* data = loadAttackTypeConfigFile();
    if (!data) data = BattleAttackTypeConfig::createDefaultConfigData();
    attackTypeConfigs_->removeAll();
    for (const auto& entry : *data) {
        auto* row = dynamic_cast<RefDict*>(entry.second);
        BattleAttackTypeConfig* config = row ? BattleAttackTypeConfig::create() : nullptr;
        if (!config) continue;
        config->setupWithData(row);
        attackTypeConfigs_->append(config);
    }
}

// Null for a type without a row, so callers have to test the result. If a type appears twice, the
// first row is used.
BattleAttackTypeConfig* BattleDataManager::getAttackTypeConfigByType(int type) const {
    for (RefObject* o : *attackTypeConfigs_) {
        auto* config = static_cast<BattleAttackTypeConfig*>(o);
        if (config->getAttackType() == type) return config;
    }
    return nullptr;
}
