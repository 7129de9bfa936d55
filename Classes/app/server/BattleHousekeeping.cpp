/*
 * Chooses which battle implementation answers and supplies the file work of the default one. An
 * installed object takes precedence over a built-in instance that stays for the whole run. Storing
 * and deleting share the folder and file name of the JSON text, so what one writes the other
 * removes.
 */
#include "app/server/BattleHousekeeping.h"

#include "app/data/GameSettings.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQFileUtils.h"
#include "app/data/VQJSON.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/testing/EngineTestEnv.h"

namespace {

BattleHousekeeping*& installed() {
    static BattleHousekeeping** slot = [] {
        auto** s = new BattleHousekeeping*(nullptr);
        engine::registerTestReset("BattleHousekeeping", [] { BattleHousekeeping::install(nullptr); });
        return s;
    }();
    return *slot;
}

const char* const kBattleFiles[] = {
    BattleHousekeeping::kBattleJsonFile, "sv_battle_stage.plist",        "sv_battle_units.plist",
    "sv_battle_battles.plist",           "sv_command.plist",             "sv_battle_stage_fast.plist",
    "sv_battle_units_fast.plist",        "sv_battle_battles_fast.plist",
};

}  // namespace

BattleHousekeeping& BattleHousekeeping::shared() {
    static BattleHousekeeping noBattle;
    BattleHousekeeping* current = installed();
    return current ? *current : noBattle;
}

void BattleHousekeeping::install(BattleHousekeeping* housekeeping) { installed() = housekeeping; }

void BattleHousekeeping::deleteAll() {
    const std::string dir = VQFileUtils::writablePathForUser();
    // Only listed names are deleted, so a new battle file needs an entry in kBattleFiles.
    for (const char* name : kBattleFiles) VQFileUtils::deleteFile(dir + name);
    GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, false);
    GameSettings::flush();
}

bool BattleHousekeeping::saveBattleDataWithString(const std::string& text) {
    VQJSON* json = VQJSON::createWithJSONString(text);
    // A missing "error" counts as 0 and passes; 9 is refused, while 3, for example, is still
    // stored.
    if (!json || json->getIntegerByKey("error", 0) == 9) return false;
    engine::RefDict* saved = engine::RefDict::create();
    // The received text itself is stored; the parsed object serves only for the check above.
    saved->set(kBattleJsonKey, engine::StringValue::create(text));
    SaveDataManager* saves = SaveDataManager::create();
    return saves && saves->saveAsPlist(saved, VQFileUtils::writablePathForUser() + kBattleJsonFile);
}
