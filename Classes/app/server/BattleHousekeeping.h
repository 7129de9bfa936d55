#pragma once

#include <string>

// What the application shell asks of the battle system and its data store: storing a new
// battle's data, checking and deleting saved battle data, the quick save on entering the
// background, and tearing the battle system down. The battle model installs its own
// implementation at start-up; until then every query answers as if no battle had ever been
// saved, and only the two file-level calls below act: deleteAll removes the battle files
// and storing writes "battle_data_json.plist" = {"stage_data_dic": text}. Main thread.
class BattleHousekeeping {
public:
    virtual ~BattleHousekeeping() = default;

    // The installed implementation, else the one that knows no battle.
    static BattleHousekeeping& shared();
    // Not owned; null puts the default back.
    static void install(BattleHousekeeping* housekeeping);

    // --- Queries
    // A suspended battle that can be resumed (the title's start decision).
    virtual bool isSaveData() { return false; }
    // A finished battle whose result the server has not acknowledged (the web hub's first page).
    virtual bool isSaveDataOfNoClearConnect() { return false; }

    // --- Commands
    // Creates the battle system when it does not exist yet.
    virtual void ensureSystem() {}
    // Loads the attack-type configurations into the data store (the download scene's init).
    virtual void setupAttackTypeConfigs() {}
    // Quick-saves a running normal battle whose full save exists (entering the background).
    virtual void saveForSuspend() {}
    // Resets the data store of the battle system (creating the system when needed).
    virtual void initWithClearData() {}
    // Deletes the stored battle data and the suspend saves; "makedBattleData" becomes false.
    virtual void deleteAll();
    // Destroys the battle system; the next use creates a new one.
    virtual void destroySystem() {}
    // Stores a new battle's JSON text unchanged; false when the store refuses it (no JSON,
    // or its integer "error" is 9). Needs no store instance, so it is safe after destroySystem.
    virtual bool saveBattleDataWithString(const std::string& text);

    static constexpr const char* kBattleJsonFile = "battle_data_json.plist";
    static constexpr const char* kBattleJsonKey = "stage_data_dic";
};
