/*
 * Builds a ready battle for development from stored plists instead of the player's progress. The
 * debug type picks a builder; each one loads up to four files into a single dictionary, then turns
 * that into stage, commands, waves and party. Boss cases pass it to the base store's set-up, while
 * the other types use a set-up here that creates test units and test enemies. The character and
 * active-time kinds first build the full packaged battle and then cut it down, so the type, and
 * for a boss case the paths, must be set before building starts.
 */
#include "devtools/BattleDebugDataManager.h"

#include "app/data/ResourcesManager.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "battle/BattleCombo.h"
#include "battle/BattleData.h"
#include "battle/BattleRecordFields.h"
#include "devtools/TestBattleEnemy.h"
#include "devtools/TestBattleUnit.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

using engine::RefArray;
using engine::RefDict;
using engine::RefObject;
using F = BattleRecordFields;

namespace {

const char* const kLogTag = "BattleDebugDataManager";

// The command master as the test-master download writes it: id text -> record, taken in
// key order.
RefArray* recordsOfCommandMaster(RefDict* master) {
    RefArray* records = RefArray::create();
    for (const auto& entry : *master) {
        // An entry that is not a dictionary is dropped, so the list can be shorter than the
        // master.
        if (auto* record = dynamic_cast<RefDict*>(entry.second)) records->append(record);
    }
    return records;
}

}  // namespace

std::vector<std::string> BattleDebugDataManager::bossCasePaths(int caseId) {
    const std::string prefix = "save/" + std::to_string(caseId);
    return {prefix + "_sv_battle_stage.plist", prefix + "_sv_command.plist", prefix + "_sv_battle_units.plist",
            prefix + "_sv_battle_battles.plist"};
}

bool BattleDebugDataManager::saveTestCommandMaster(const std::string& text) {
    // A plain base manager does the saving, because this class overrides the save directory with
    // the debug one. If none can be created the result is false.
    engine::RefPtr<BattleDataManager> player = BattleDataManager::create();
    return player && player->saveCommandMasterDataWithString(text);
}

bool BattleDebugDataManager::saveTestCharacterMaster(const std::string& text) {
    engine::RefPtr<BattleDataManager> player = BattleDataManager::create();
    return player && player->saveCharacterMasterDataWithString(text);
}

BattleDebugDataManager::~BattleDebugDataManager() { loadPaths_.clear(); }

std::string BattleDebugDataManager::getSaveDirPath() const { return VQFileUtils::writablePathForAppDebug(); }

void BattleDebugDataManager::settingBattleDataObjectsFromLoadData() {
#ifdef VQ_DEV_TOOLS
    switch (debugType_) {
        case DEBUG_TYPE_COMMAND: settingDebugCommand(); break;
        case DEBUG_TYPE_CHARACTER: settingDebugCharacter(); break;
        case DEBUG_TYPE_BATTLE: settingDebugBattle(); break;
        case DEBUG_TYPE_AT: settingDebugAT(); break;
        // With type NONE or an unknown number nothing is built and nothing is logged.
        default: break;
    }
#else
    engine::Log::error(kLogTag, "test battles are built only in development builds");
#endif
}

void BattleDebugDataManager::setupTempData() {
    if (debugType_ == DEBUG_TYPE_CHARACTER) {
        ResourcesManager::sharedManager()->createDirectoryOfBattleTemp();
        return;
    }
    BattleDataManager::setupTempData();
}

void BattleDebugDataManager::settingDebugCommand() { initTestBattleData(); }

void BattleDebugDataManager::settingDebugCharacter() { initTestCharacterData(); }

// The boss case is the one kind that goes through the base store's set-up, so it gets normal
// characters. With fewer than four paths it stops before loading and leaves the data as it was;
// extra paths are ignored.
void BattleDebugDataManager::settingDebugBattle() {
    if (loadPaths_.size() < 4) {
        engine::Log::error(kLogTag, "a boss case needs four files (stage, commands, units, battles)");
        return;
    }
    initTestBattleData(std::vector<std::string>(loadPaths_));
}

// Cuts the packaged battle down to one fighter a side by killing the others, not by removing them,
// so the lists keep their length and numbering.
void BattleDebugDataManager::settingDebugAT() {
    initTestBattleData();
    for (RefObject* o : engine::each(getUnits())) {
        auto* unit = dynamic_cast<TestBattleUnit*>(o);
        if (!unit) continue;
        // Each unit gets its command at index 0, including those about to die. Unit 3 is the one
        // left standing.
        unit->setSelectedCommand(unit->getCommand(0));
        if (unit->getCharacterNumber() != 3) unit->die();
    }
    for (RefObject* o : engine::each(getEnemiesOfStage())) {
        auto* enemy = dynamic_cast<TestBattleEnemy*>(o);
        if (!enemy) continue;
        enemy->setSelectedCommand(enemy->getCommand(0));
        // Enemy numbers start at 7 in each wave, so 9 is the third enemy of a wave. A wave with
        // fewer than three keeps no living enemy.
        if (enemy->getCharacterNumber() != 9) enemy->die();
    }
}

RefDict* BattleDebugDataManager::loadTestBattle(const std::vector<std::string>& paths) {
    RefDict* data = RefDict::create();
    engine::RefPtr<SaveDataManager> reader = SaveDataManager::create();
    // Without a reader the caller still gets a dictionary, just an empty one, so it need not test
    // for null.
    if (!reader) return data;
    engine::Files& files = engine::Files::shared();
    auto load = [&](size_t i, bool resolve) -> RefDict* {
        // A list shorter than four is allowed: a missing index counts as a file that did not load.
        // The resolve flag says whether the path goes through the file lookup first; the command
        // path is handed over as it stands.
        if (i >= paths.size()) return nullptr;
        return reader->loadPlist(resolve ? files.resolve(paths[i]) : paths[i]);
    };
    if (RefDict* stage = load(0, true)) {
        if (RefDict* typed = restoreLoadDataOfStage(stage)) data->set(JSON_KEY, typed);
    }
    if (RefDict* commands = load(1, false)) {
        // The name is looked for anywhere in the path. The packaged test battle's path ends in it,
        // so the whole dictionary is taken as records; "save/7_sv_command.plist" does not contain
        // it, so the list under "commands" is read instead.
        bool master = paths[1].find(COMMAND_MASTER_FILE) != std::string::npos;
        RefArray* records = master ? recordsOfCommandMaster(commands) : F::arrayOf(commands, "commands");
        data->set("commands", restoreLoadDataOfCommandsMaster(records));
    }
    if (RefDict* units = load(2, true)) data->set("mys", restoreLoadDataOfUnits(F::arrayOf(units, "mys")));
    if (RefDict* battles = load(3, true)) {
        data->set("battles", restoreLoadDataOfBattles(F::arrayOf(battles, "battles")));
    }
    return data;
}

// The qualified call goes past this class's own override, which would give the debug directory.
RefDict* BattleDebugDataManager::loadTestBattle() {
    // The master list stays in the player's save directory, where its download writes it.
    return loadTestBattle({TEST_STAGE_FILE, BattleDataManager::getSaveDirPath() + COMMAND_MASTER_FILE, TEST_UNITS_FILE,
                           TEST_BATTLES_FILE});
}

void BattleDebugDataManager::initTestBattleData(const std::vector<std::string>& paths) {
    setupAllData(loadTestBattle(paths));
}

void BattleDebugDataManager::initTestBattleData() { setupAllTestData(loadTestBattle()); }

void BattleDebugDataManager::initTestCharacterData() {
    initTestBattleData();
    // The full test battle stays in place for stage, commands and waves; just the party is
    // replaced. It is emptied before the dummy is created, so a failed creation leaves no units at
    // all.
    getUnits()->removeAll();
    TestBattleUnit* unit = TestBattleUnit::createWithCharacterNumber(1);
    if (!unit) return;
    unit->setupWithData(TestBattleUnit::createDummyData(1));
    getUnits()->append(unit);
}

void BattleDebugDataManager::setupAllTestData(RefDict* data) {
    setupAttackTypeConfigs();
    setupStageWithData(F::dictOf(data, JSON_KEY));
    setupCommandsMasterWithData(F::arrayOf(data, "commands"));

    // Waves are built in two passes: first the wave objects from their reduced records, then the
    // enemies appended to each. Clearing first makes a repeated set-up replace the old waves
    // instead of adding to them.
    getBattles()->removeAll();
    for (RefObject* o : engine::each(F::arrayOf(data, "battles"))) {
        auto* entry = dynamic_cast<RefDict*>(o);
        BattleData* wave = BattleData::create();
        if (!entry || !wave) continue;
        // The reduced form: enemy count and layout; the enemies are test enemies.
        RefDict* reduced = RefDict::create();
        // Each key is copied only when present, so a missing one stays missing for the wave's
        // set-up. The enemy records under "vss" are held back for the second pass.
        if (RefObject* count = entry->get("vs_num")) reduced->set("vs_num", count);
        if (RefObject* layout = entry->get("layout_type")) reduced->set("layout_type", layout);
        wave->setupWithData(reduced);
        getBattles()->append(wave);
    }
    RefArray* battles = F::arrayOf(data, "battles");
    for (size_t w = 0; w < getBattles()->count(); ++w) {
        auto* wave = getBattles()->atAs<BattleData>(w);
        auto* entry = battles ? battles->atAs<RefDict>(w) : nullptr;
        // Numbering starts again for each wave: three records become enemies 7, 8 and 9. The
        // active-time kind relies on this when it picks its survivor.
        unsigned number = 7;
        for (RefObject* o : engine::each(F::arrayOf(entry, "vss"))) {
            // The number advances even when creation fails, so later enemies keep the number of
            // their position in the list.
            TestBattleEnemy* enemy = TestBattleEnemy::createWithCharacterNumber(number++);
            if (!enemy) continue;
            enemy->setupWithData(dynamic_cast<RefDict*>(o));
            wave->getEnemies()->append(enemy);
        }
    }

    getUnits()->removeAll();
    unsigned number = 1;
    for (RefObject* o : engine::each(F::arrayOf(data, "mys"))) {
        // Records beyond the party limit are ignored. As with enemies, a unit that cannot be
        // created still uses up its number, so the party can have a gap.
        if (number > PARTY_SIZE_MAX) break;
        TestBattleUnit* unit = TestBattleUnit::createWithCharacterNumber(number++);
        if (!unit) continue;
        unit->setupWithData(dynamic_cast<RefDict*>(o));
        getUnits()->append(unit);
    }
    getComboData()->setup();
}
