#pragma once

#include <string>
#include <vector>

#include "battle/BattleDataManager.h"

// The data store of the test battles: it builds the stage, party and enemies from
// packaged test files (or the four files a boss case names) by debug type, never clears
// the stored battle data while it sets up, and keeps the test battle's saves and result
// body apart from the player's (under the app's debug directory); the master lists stay
// where the download of test masters writes them. Everything after the set-up is the
// base store's. Development builds only: elsewhere it builds nothing.
class BattleDebugDataManager : public BattleDataManager {
public:
    enum DebugType {
        DEBUG_TYPE_NONE = 0,
        DEBUG_TYPE_COMMAND = 1,
        DEBUG_TYPE_CHARACTER = 2,
        DEBUG_TYPE_BATTLE = 3,
        DEBUG_TYPE_AT = 4,
    };
    static constexpr const char* TEST_STAGE_FILE = "save/sv_battle_stage_test.plist";
    static constexpr const char* TEST_UNITS_FILE = "save/sv_battle_units_test.plist";
    static constexpr const char* TEST_BATTLES_FILE = "save/sv_battle_battles_test.plist";
    static constexpr const char* COMMAND_MASTER_FILE = "command_master.plist";

    // The four packaged files of a boss case, stage, command, units, battles:
    // "save/<id>_sv_battle_stage.plist", "save/<id>_sv_command.plist", ...
    static std::vector<std::string> bossCasePaths(int caseId);

    static BattleDebugDataManager* create() { return engine::createWith<BattleDebugDataManager>(); }
    ~BattleDebugDataManager() override;

    // --- The downloaded test masters
    // Stored where the picker and the test battles read them, the player's battle save
    // directory (this store's own directory is the debug one); false, nothing written, for
    // text that is not JSON or a refusal ("error" 9).
    static bool saveTestCommandMaster(const std::string& text);
    static bool saveTestCharacterMaster(const std::string& text);

    // --- Test kind; set before the first frame of the data-setting phase
    virtual int getDebugType() const { return debugType_; }
    virtual void setDebugType(int type) { debugType_ = type; }
    // Stage, command, units and battles file, in that order (the boss cases).
    std::vector<std::string> getLoadPaths() const { return loadPaths_; }
    void setLoadPaths(const std::vector<std::string>& paths) { loadPaths_ = paths; }

    // --- The data-setting steps it replaces
    // The stored battle data is left alone.
    void initWithClearData() override {}
    // Builds the test battle of the debug type; saves nothing.
    void settingBattleDataObjectsFromLoadData() override;
    // The character viewer needs only the battle's temporary skeleton directories.
    void setupTempData() override;
    std::string getSaveDirPath() const override;

    // --- The builders by debug type
    void settingDebugCommand();
    void settingDebugCharacter();
    void settingDebugBattle();
    void settingDebugAT();

    // --- Test battles from files
    // {"stage_data_dic", "commands", "mys", "battles"} from the four files read as suspend
    // saves; a file that does not load leaves its entry out. A command path naming
    // "command_master.plist" is read as the downloaded dictionary of command records.
    engine::RefDict* loadTestBattle(const std::vector<std::string>& paths);
    // The packaged test battle with the downloaded command master.
    engine::RefDict* loadTestBattle();
    // The normal set-up with normal characters.
    void initTestBattleData(const std::vector<std::string>& paths);
    // The packaged test battle with test characters.
    void initTestBattleData();
    // The packaged test battle with its party replaced by one dummy test unit, number 1.
    void initTestCharacterData();
    // Attack types, stage, command master, waves of test enemies, a party of test units, combo.
    void setupAllTestData(engine::RefDict* data);

private:
    int debugType_ = DEBUG_TYPE_NONE;
    std::vector<std::string> loadPaths_;
};
