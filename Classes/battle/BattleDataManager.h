#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/BattleCharacter.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"

class BattleActionData;
class BattleActionQueue;
class BattleAttackTypeConfig;
class BattleCombo;
class BattleData;
class BattleDropItem;
class BattleEnemy;
class BattleResultDropItemData;
class BattleStageData;
class BattleUnit;
class CharacterCommand;
class SaveData;
class SaveDataManager;
class VQJSON;

// The battle data store: everything one battle consists of (the stage, the party, the
// waves with their enemies, the command master, the action queue, the drop ledger, the
// combo and a few configurations). Its persistence side stores the server's battle JSON,
// builds the battle from it or from the suspend saves, writes, merges and deletes those
// saves; its run-time side advances the gauges, queues ready characters, runs forced
// actions, transformations, unit changes and revivals, and answers every lookup by
// character number, wave or command. Owned by the battle system; the tutorial and the test
// tools have subclasses. Main thread.
class BattleDataManager : public engine::RefObject {
public:
    enum SaveDataID {
        SAVE_DATA_ID_STAGE = 1,
        SAVE_DATA_ID_UNITS = 2,
        SAVE_DATA_ID_BATTLES = 3,
        SAVE_DATA_ID_COMMANDS_MASTER = 4,
        SAVE_DATA_ID_STAGE_FAST = 5,
        SAVE_DATA_ID_UNITS_FAST = 6,
        SAVE_DATA_ID_BATTLES_FAST = 7,
        SAVE_DATA_ID_COMMANDS_MASTER_FAST = 8,  // no record: saving or deleting it does nothing
    };

    // One forced action: a character that must act with the given commands.
    struct ForceActionConfig {
        int characterNumber = -1;
        std::vector<int> commandIds;
        bool enabled = true;  // cleared once queued
    };
    // Who drops the items of one drop type.
    struct DropItemConfig {
        int type = 0;
        bool fromUnits = false;
        bool fromEnemies = false;
    };

    static constexpr const char* JSON_FILE = "battle_data_json.plist";
    static constexpr const char* JSON_KEY = "stage_data_dic";
    static constexpr int PARTY_SIZE_MAX = 6;
    // Every file of one save set carries the same mark (decimal text under this key); a set
    // whose files disagree was torn by a kill and is not resumed. Files written before the
    // mark carry none and count as one set.
    static constexpr const char* SAVE_GENERATION_KEY = "save_generation";

    static BattleDataManager* create();
    BattleDataManager();
    ~BattleDataManager() override;
    virtual bool init();

    // ===== Intake
    // Stores the battle JSON text unchanged in "battle_data_json.plist". Refused (false,
    // nothing written) when the text is no JSON object, its "error" is 9, "commands",
    // "mys" or "battles" is missing or no array, a wave is no object or its "vss" no array,
    // or "battle_count" is not between 1 and the number of waves; the web hub then opens
    // "err/fatal". False too when the write fails.
    bool saveBattleDataWithString(const std::string& text);
    // The reasons above; an empty text when the battle JSON is acceptable.
    static std::string refusalOfBattleJSON(const VQJSON& json);
    // The setup dictionary from the stored JSON; null when it is missing or refused.
    engine::RefDict* createAllDataFromJSON();

    // The conversions from the battle JSON into setup dictionaries.
    static engine::RefDict* createStageDataWithJSON(const VQJSON& json);
    static engine::RefArray* createSpecialBossDataWithJSON(const VQJSON* sbosses);
    static engine::RefArray* createCommandsDataWithJSON(const VQJSON* commands);
    // [{"character_data": ...}]; entries that are no object or have no keys are skipped.
    static engine::RefArray* createCharactersDataWithJSON(const VQJSON* characters);
    static engine::RefDict* createCharacterDataWithJSON(const VQJSON& character);
    static void convertCharacterHPDataWithJSON(const VQJSON& character, engine::RefDict* out);
    static void convertCharacterMPDataWithJSON(const VQJSON& character, engine::RefDict* out);
    static engine::RefDict* createCommandPatternDataWithJSON(const VQJSON& pattern);
    static engine::RefDict* createTransformationDataWithJSON(const VQJSON& character);
    // The texts of a JSON array, as they are; a non-text element gives "".
    static engine::RefArray* createArrayDataWithJSON(const VQJSON* texts);
    static engine::RefArray* createBattlesAndEnemiesDataWithJSON(const VQJSON* battles);
    // Master lists of the test tools: each element's texts (default "def") under its "id" text.
    static engine::RefDict* createCharacterMasterDataWithJSON(const VQJSON& json);
    static engine::RefDict* createCommandMasterDataWithJSON(const VQJSON& json);

    // ===== Building the battle
    void setupAllData(engine::RefDict* data);
    virtual void setupStageWithData(engine::RefDict* data);
    virtual void setupCommandsMasterWithData(engine::RefArray* data);
    // Units 1 to 6 from the first six entries; later entries are not used.
    virtual void setupUnitsWithData(engine::RefArray* data);
    void setupBattleAndEnemiesWithData(engine::RefArray* data);
    virtual void initWithJSON();
    void initWithLoadData();

    // One loading step per call (phase 3): 0 clear data, 1 build and save all, 2 temporary
    // files, then 3 for good.
    virtual void settingBattleData();
    virtual void settingBattleDataObjectsFromLoadData();
    void initBattleData() { dataSettingPhase_ = 0; }
    int getDataSettingPhase() const { return dataSettingPhase_; }
    virtual void setupTempData();

    // ===== Saving and deleting
    void saveWithDataID(int id);
    void saveFromDataIDs(const int* ids, int count);
    void saveAll();
    void saveAllFast();
    void saveStageData();
    void deleteWithDataID(int id);
    void deleteFromDataIDs(const int* ids, int count);
    void deleteAllFast();
    // Also sets "makedBattleData" false. False when a file that existed is still there.
    bool deleteAll();
    // The full and quick saves (and temporary files a killed write left), not the battle JSON.
    void deleteSuspendSaves();
    // The record of an id, autoreleased; null when there is nothing to save.
    SaveData* saveDataOfID(int id);
    SaveData* saveDataOfStage() { return saveDataOfID(SAVE_DATA_ID_STAGE); }
    SaveData* saveDataOfUnits() { return saveDataOfID(SAVE_DATA_ID_UNITS); }
    SaveData* saveDataOfBattles() { return saveDataOfID(SAVE_DATA_ID_BATTLES); }
    SaveData* saveDataOfCommandsMaster() { return saveDataOfID(SAVE_DATA_ID_COMMANDS_MASTER); }
    SaveData* saveDataOfStageFast() { return saveDataOfID(SAVE_DATA_ID_STAGE_FAST); }
    SaveData* saveDataOfUnitsFast() { return saveDataOfID(SAVE_DATA_ID_UNITS_FAST); }
    SaveData* saveDataOfBattlesFast() { return saveDataOfID(SAVE_DATA_ID_BATTLES_FAST); }
    // Always null: the command master has no quick save.
    SaveData* saveDataOfCommandsMasterFast() { return nullptr; }
    // The user's writable directory; the test tools' store keeps its saves apart.
    virtual std::string getSaveDirPath() const;
    // "" for an id without a file.
    std::string savePathOfID(int id) const;

    // ===== Restoring
    // The setup dictionary from the full saves with the quick saves laid over them. Null
    // (without a log line) when a full save file does not load or the full set's marks
    // differ; a quick set that is incomplete, unreadable or mixed is left out (and deleted),
    // with one log line.
    engine::RefDict* loadAll();
    // Why a restored setup dictionary cannot be played (no stage key, a battle count outside
    // 1 and the restored waves, a running wave beyond it, no party or no command master);
    // empty when it can.
    static std::string refusalOfRestoredBattle(const engine::RefDict* data);
    // {"stage_data_dic": restored stage} when the JSON file and a stage save exist, else {}.
    engine::RefDict* loadStageData();
    virtual void initWithClearData();
    void setupClearData(engine::RefDict* data);
    engine::RefDict* restoreLoadDataOfStage(engine::RefDict* saved);
    engine::RefDict* restoreLoadDataOfStageFast(engine::RefDict* fast, engine::RefDict* typed);
    engine::RefArray* restoreLoadDataOfCommandsMaster(engine::RefArray* saved);
    engine::RefArray* restoreLoadDataOfUnits(engine::RefArray* saved);
    // Entry i of the quick save over entry i of the full one, as far as both reach; a full
    // entry whose merge gives nothing, and full entries past the quick list, stay as they are.
    engine::RefArray* restoreLoadDataOfUnitsFast(engine::RefArray* fast, engine::RefArray* typed);
    engine::RefArray* restoreLoadDataOfBattles(engine::RefArray* saved);
    engine::RefArray* restoreLoadDataOfBattlesFast(engine::RefArray* fast, engine::RefArray* typed);

    // ===== Queries on the stored files
    bool isSaveJsonData();
    bool isSaveDataOfMake();
    bool isSaveDataOfBattle();
    // A battle can be resumed: the JSON file exists and the saved stage is not ended.
    bool isSaveData();
    // A finished battle's result still waits for the server's confirmation.
    bool isSaveDataOfNoClearConnect();

    // ===== Names for debug dumps; "unknown" for a value without a name
    static const char* getCommandTypeString(int type);
    static const char* getCommandTargetTypeString(int target);
    static const char* getCommandKindString(int kind);

    // ===== Test data (development tools)
    // The four files of a test battle.
    struct TestBattlePaths {
        std::string stage;     // a stage save, through the search paths
        std::string commands;  // a command master file, or a save with a "commands" list
        std::string units;     // a save with a "mys" list, through the search paths
        std::string battles;   // a save with a "battles" list, through the search paths
    };
    // The packaged test battle with the save directory's "command_master.plist".
    TestBattlePaths defaultTestBattlePaths() const;
    // A setup dictionary built from the files as the full saves are; a file that does not
    // load leaves its entry out.
    engine::RefDict* loadTestBattle();
    engine::RefDict* loadTestBattle(const TestBattlePaths& paths);
    // The normal set-up of a test battle.
    void initTestBattleData(const TestBattlePaths& paths);
    // "character_master.plist" / "command_master.plist" in the save directory.
    bool saveCharacterMasterDataWithString(const std::string& text);
    bool saveCommandMasterDataWithString(const std::string& text);

    // ===== Characters and waves
    BattleStageData* getStageData() const { return stageData_.get(); }
    engine::RefArray* getUnits() const { return units_.get(); }
    BattleUnit* getUnitByNumber(unsigned number) const;
    engine::RefArray* getBattles() const { return battles_.get(); }
    BattleData* getBattleDataByIndex(int index) const;
    int getRunningBattleDataIndex() const;
    BattleData* getRunningBattleData() const;
    engine::RefArray* getEnemiesOfStage() const;
    BattleEnemy* getEnemyByNumber(unsigned number) const;
    BattleCharacter* getCharacterByNumber(unsigned number) const;
    engine::RefArray* getUnitsByAlive() const;
    engine::RefArray* getUnitsInBattle() const;
    // Null with fewer than six units; else the alive units on the bench.
    engine::RefArray* getBenchWarmers() const;
    engine::RefArray* getEnemiesByAliveOfStage() const;
    engine::RefArray* getCharactersInBattle() const;
    engine::RefArray* getAllCharactersOfStage() const;
    static engine::RefArray* restrictToEnabledTarget(engine::RefArray* characters);
    static engine::RefArray* restrictToAbnormalStatus(engine::RefArray* characters);
    // The alive unit charging or ready with the smallest wait; the earlier one on ties.
    BattleCharacter* getCharacterByNextAttacker() const;
    std::vector<int> getCharacterNumbersForType(int type) const;
    std::map<int, float> getRatesForCharacterNum(int type) const;
    BattleCharacter* getSpecialBossByStageIndex(int index) const;
    int getRemainingHPOfSpecialBoss() const;
    int getTotalDamageOfStageAtSpecialBoss() const;
    int getTotalDamageOfStageAtCharacter(unsigned number) const;
    bool isLastStage() const;
    void addRunningBattleDataIndexOfNextStage();
    engine::RefArray* getTalkListWithStageIndex(int index) const;
    engine::RefArray* getEndTalkListWithStageIndex(int index) const;
    void killEnemyOfAll();
    bool isEnemyAllKillOfStage() const;
    bool isGameOver() const;
    bool canContinue() const;
    int getCountMaxOfForcingCommand() const;

    // Preferred target of the player.
    BattleCharacter* searchTargetingCharacter(int type) const;
    // Touching the marked character again removes the mark.
    void setTargetingCharacter(unsigned number);
    void setTargetingEnemy(unsigned number);
    void setTargetingUnit(unsigned number);

    // Placeholders for empty slots, made once per number.
    engine::RefDict* getDummyCharacterData() const { return dummyCharacterData_.get(); }
    BattleUnit* getDummyBattleUnit(unsigned number);
    BattleEnemy* getDummyBattleEnemy(unsigned number);

    // ===== Commands
    engine::RefArray* getCommandsMaster() const { return commandsMaster_.get(); }
    CharacterCommand* getCommandMasterDataByID(int id) const;
    // One command per master id of the character, a blank one for an unknown id.
    engine::RefArray* getCommandsMasterDataByCharacter(BattleCharacter* character) const;

    // ===== Gauges and actions
    // Per frame of the battle run: every gauge, the combo, the AT order; the first ready
    // character is queued and phase 21 requested.
    void updateAT(float elapsed);
    void assignATOrder();
    BattleActionQueue* getActionQueue() const { return actionQueue_.get(); }
    // The first count characters by the rules' wait order; false for none.
    bool registerCharacterToActionQueue(engine::RefArray* characters, int count);
    void resetActionQueue();
    void resultingInCurrentAction();
    void resultingInAction(BattleActionData* action);
    void updateCharacterDataForFinishAction(BattleActionData* action, int actionId);
    bool getNeedChangeUnitPhase() const { return needChangeUnitPhase_; }
    void setNeedChangeUnitPhase(bool flag) { needChangeUnitPhase_ = flag; }
    bool getGiveUpFlag() const { return giveUpFlag_; }
    void setGiveUpFlag(bool flag) { giveUpFlag_ = flag; }
    BattleCombo* getComboData() const { return comboData_.get(); }

    // ===== Forced actions
    std::vector<ForceActionConfig> getForceActionConfigs() const { return forceActionConfigs_; }
    void addForceActionConfig(const ForceActionConfig& config) { forceActionConfigs_.push_back(config); }
    void resetForceActionConfigs() { forceActionConfigs_.clear(); }
    int getEnabledIndexOfForceActionConfig() const;
    // Queues the first enabled configuration's action; false when none could be queued.
    virtual bool setupForceActionInit();
    bool resetActionQueueByCharacterAndCommandOfForce(BattleCharacter* character, const std::vector<int>& ids);
    bool setupForceBossActionOfBattleEnd();
    // One configuration per character standing by with a transformation command id above 0.
    void setupForcingCommandOfTransformation();
    // A character whose forced transformation played without transforming stops standing by,
    // so the end checks after the action are reached (phase 23, before the new stand-bys),
    // and does not stand by again in this wave (each death would revive it otherwise).
    void endStandByOfUntransformedCharacters();

    // ===== Transformation
    void updateCharactersTransformationStatus();
    engine::RefArray* getCharactersOfTransformationStandBy() const;
    bool existTransformationStandByCharacters() const;
    void transformCharacter(engine::RefDict* data);

    // ===== Unit change, revival, waves
    void changeBattleUnit();
    virtual bool resurrection();
    virtual void setupNextBattle();
    virtual void setupStageStart();
    virtual void setupBattleStart() {}
    virtual void setupStageInfo() {}
    void copyCharacterAtlasFiles();
    void copyCharacterMotionFiles();
    void copyCharacterAtlasFiles(BattleCharacter* character);
    void copyCharacterMotionFiles(BattleCharacter* character);
    BattleCharacter::FormationTable makeFormationsBySpecialBossCharacter(BattleCharacter* character) const;

    // ===== Drops
    BattleDropItem* getDropItem() const { return dropItem_.get(); }
    void addDropItem(int type, int count, int dropper, int collector);
    void addDropItem(BattleResultDropItemData* record);
    void clearDropItem();
    void healDropItems();
    void setupDropItemConfigs();
    void resetDropItemConfigs() { dropItemConfigs_.clear(); }
    std::vector<DropItemConfig> getDropItemConfigs() const { return dropItemConfigs_; }
    DropItemConfig getDropItemConfigByType(int type) const;
    bool isDropItemFromCharacter(BattleCharacter* character, int type) const;

    // ===== Attack types
    // "character_conf/attack_type_conf.plist" under the app's writable path; null when
    // missing or empty.
    engine::RefDict* loadAttackTypeConfigFile() const;
    void setupAttackTypeConfigs();
    engine::RefArray* getAttackTypeConfigs() const { return attackTypeConfigs_.get(); }
    BattleAttackTypeConfig* getAttackTypeConfigByType(int type) const;

protected:
    // The transformation failures of enemies are forgotten at each wave's start (the units'
    // stay for the battle).
    void forgetFailedTransformationsOfEnemies();

private:
    engine::RefDict* makeSaveDictionary(const char* key, engine::RefArray* records, bool fast) const;
    engine::RefDict* loadSave(int id);
    static bool fileExists(const std::string& path);
    // The dictionaries of a set's files (null for a missing file); false when a file that is
    // there does not load or the marks of the files differ.
    bool loadSaveSet(const int* ids, int count, engine::RefDict** out);
    // The mark for the next write of the full (or quick) set, and the set's current one.
    void beginSaveSet(bool fast);
    std::string markOfSet(bool fast);
    unsigned long long highestMarkOnDisk();

    engine::RefPtr<BattleStageData> stageData_;
    engine::RefPtr<engine::RefArray> units_;
    engine::RefPtr<engine::RefArray> battles_;
    engine::RefPtr<engine::RefArray> commandsMaster_;
    int runningBattleDataIndexCopy_ = 0;
    engine::RefPtr<BattleActionQueue> actionQueue_;
    engine::RefPtr<engine::RefDict> dummyCharacterData_;
    engine::RefPtr<engine::RefDict> dummyCache_;
    engine::RefPtr<BattleDropItem> dropItem_;
    engine::RefPtr<BattleCombo> comboData_;
    bool needChangeUnitPhase_ = false;
    bool giveUpFlag_ = false;
    int dataSettingPhase_ = 0;
    engine::RefPtr<engine::RefArray> attackTypeConfigs_;
    std::vector<ForceActionConfig> forceActionConfigs_;
    // Characters queued for their transformation since the last action ended, and those
    // whose transformation did not happen (enemies forgotten at each wave's start).
    std::vector<unsigned> forcedTransformations_;
    std::vector<unsigned> failedTransformations_;
    std::vector<DropItemConfig> dropItemConfigs_;
    engine::RefPtr<SaveDataManager> saveDataManager_;
    // Highest mark written or seen; 0 until the saves on disk were looked at.
    unsigned long long lastSaveMark_ = 0;
    unsigned long long setMark_[2] = {0, 0};  // full, quick
};
