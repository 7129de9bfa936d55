#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/SaveDataSource.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefObject.h"

namespace engine {
class RefArray;
}
class BattleAbnormalEffect;
class BattleBossConfig;
class BattleBuffEffect;
class BattleStatusEffect;
class Character;
class CharacterCommand;

// Battle-time state of one party unit or enemy: wait and active time, HP and MP, AT and
// field status, buffs and ailments, forced commands, turn count, damage taken in the stage
// and transformation. Wraps the character's parameter record and answers every stat with
// the active buffs applied. Units are numbered 1-6 (6 starts on the bench), enemies 7 up.
class BattleCharacter : public engine::RefObject, public SaveDataSource {
public:
    enum CharacterType { CHARACTER_TYPE_UNIT = 1, CHARACTER_TYPE_ENEMY = 2 };
    enum ATStatus {
        AT_STATUS_CHARGING = 1,
        AT_STATUS_READY = 2,
        AT_STATUS_QUEUED = 3,
        AT_STATUS_ACTING = 4,
        AT_STATUS_DEAD = 5,
    };
    enum PositionStatus { POSITION_STATUS_PLACEHOLDER = 1, POSITION_STATUS_BENCH = 2, POSITION_STATUS_FIELD = 3 };
    enum TransformationStatus {
        TRANSFORMATION_STATUS_NONE = 0,
        TRANSFORMATION_STATUS_DUE = 1,
        TRANSFORMATION_STATUS_TRANSFORMED = 2,
    };

    // One place of a formation, in design units of the battle field.
    struct formationData {
        engine::Vec2 position;
        int targetRate = 0;  // percent weight when a target is picked at random
    };
    // Character count on a side -> place number (1-based) -> place.
    using FormationTable = std::map<int, std::map<int, formationData>>;

    struct appliedDropItem {
        int dropType;  // 1 HP, 2 MP
        int itemCount;
        float amount;
    };

    static bool isUnitNumber(unsigned number) { return number < 7; }
    // The placeholder setup dictionary {"character_data": ...}, new each call.
    static engine::RefDict* createDummyData();
    // From a formation dictionary ("Formations": count text -> [[x, y, rate], ...]); empty when absent.
    static FormationTable makeFormationsFromDictionary(engine::RefDict* dictionary);

    ~BattleCharacter() override;

    // Life steps (the data store calls them).
    virtual bool initWithCharacterNumber(unsigned number);
    virtual bool initDummyWithCharacterNumber(unsigned number);
    virtual void setupWithData(engine::RefDict* data);
    // A unit's MP to full in the tutorial (setupTutoMP); enemies are left alone.
    virtual void setupTutoByAfterSetup();
    void setupTutoMP();
    virtual void setupBattleStart();
    virtual void setupTutoBattleStart(int step);
    virtual void setupNextBattle();
    virtual void setupStartWait();
    virtual void setupStartWaitByTuto();
    void enterBattle();
    void resurrection();

    // Identity and state.
    unsigned getCharacterNumber() const { return characterNumber_; }
    int getCharacterType() const { return characterType_; }
    void setCharacterType(int type) { characterType_ = type; }
    bool isUnit() const { return isUnitNumber(characterNumber_); }
    bool isAlive() const { return hp_ >= 1 && atStatus_ != AT_STATUS_DEAD; }
    bool isTargetEnable() const { return isAlive() && positionStatus_ == POSITION_STATUS_FIELD; }
    bool isFriend() const;
    bool isBoss() const;
    bool isSpecialBoss() const;
    Character* getCharacterData() const { return characterData_; }
    BattleBossConfig* getBossConfig() const { return bossConfig_; }
    engine::RefArray* getBuffEffects() const { return buffEffects_; }
    engine::RefArray* getAbnormalEffects() const { return abnormalEffects_; }
    int getATStatus() const { return atStatus_; }
    void setATStatus(int status) { atStatus_ = status; }
    int getPositionStatus() const { return positionStatus_; }
    void setPositionStatus(int status) { positionStatus_ = status; }
    int getATOrder() const { return atOrder_; }
    void setATOrder(int order) { atOrder_ = order; }
    bool isTargeting() const { return targeting_; }
    void setTargeting(bool targeting) { targeting_ = targeting; }
    int getTargetRate() const { return targetRate_; }
    bool getStopATFlag() const { return stopAT_; }
    void setStopATFlag(bool stop) { stopAT_ = stop; }
    bool getEnterBattleFromBenchFlag() const { return enterFromBench_; }
    void setEnterBattleFromBenchFlag(bool flag) { enterFromBench_ = flag; }
    int getElapsedTurn() const { return elapsedTurn_; }
    void countupElapsedTurn() { ++elapsedTurn_; }
    void resetElapsedTurn() { elapsedTurn_ = 1; }
    int getTotalDamageOfStage() const { return totalDamageOfStage_; }
    // Saturates at the int range; never below 0.
    void addTotalDamageOfStage(int damage);
    void resetTotalDamageOfStage() { totalDamageOfStage_ = 0; }

    // Attributes and display.
    int getAttackType() const;
    int getAttackAttributeType() const;
    int getDefenseAttributeType() const;
    int getAttackAttributeTypePriorityToCommand(const CharacterCommand* command) const;
    int getAttackAttributeTypePriorityToCommandId(int commandId) const;
    float getSizeRate() const;
    float getSizeRateOfATIcon() const;

    // Stats; the base forms apply a debuff's forced value, the others the buff percentage too.
    int getAttack() const;
    int getDefense() const;
    int getRecovery() const;
    float getAgility() const;
    int getAttackWithApplyBuffEffect() const;
    int getDefenseWithApplyBuffEffect() const;
    int getRecoveryWithApplyBuffEffect() const;
    virtual float getAgilityWithApplyBuffEffect() const;
    // Battle seconds one wait step takes.
    virtual float getProgressSpeed() const;
    // MP per battle second.
    float getMPChargeSpeed() const;
    int applyBuffEffect(int buffType, int value) const;
    int applyBuffEffectForcingValue(int buffType, int value) const;

    // Commands.
    // The record's command at a slot; slot 0 for an index outside; null only without commands.
    CharacterCommand* getCommand(int index) const;
    int getSelectedCommandIndex() const { return selectedCommandIndex_; }
    void setSelectedCommandIndex(int index) { selectedCommandIndex_ = index; }
    virtual CharacterCommand* getSelectedCommand() const;
    // New array of the commands other than blank and empty ones; null when none remains.
    virtual engine::RefArray* getExecutableCommands() const;
    // Master ids 1-10 for an enemy, 1-4 otherwise.
    std::vector<int> getCommandMasterIDs() const;
    // MP slot 0-3 uses above the empty level: 0, 100, 200, 300 (300 for every later slot).
    static float getUseMPByCommandIndex(int slot);
    void addCommandIDOfForce(int commandId);
    void resetCommandIDsOfForce() { commandIdsOfForce_.clear(); }
    bool isSetCommandIDsOfForce() const { return !commandIdsOfForce_.empty(); }
    const std::vector<int>& getCommandIDsOfForce() const { return commandIdsOfForce_; }
    // New array of the master commands of the forced ids; null when none is set.
    engine::RefArray* getCommandsOfForce() const;
    void updateBeforeExecuteCommand();
    void updateExecutedCommand(const CharacterCommand* command);

    // Wait and active time.
    float getWait() const { return wait_; }
    void setWait(float wait) { wait_ = validateWait(wait); }
    void addWait(float delta) { wait_ = validateWait(wait_ + delta); }
    static float validateWait(float wait) { return wait < 0.0f ? 0.0f : wait; }
    float getElapsedAT() const { return elapsedAT_; }
    float getWaitBack() const { return waitBack_; }
    void setWaitBack(float waitBack) { waitBack_ = waitBack; }
    float getStoppingWait() const { return stoppingWait_; }
    void setStoppingWait(float wait) { stoppingWait_ = wait; }
    float getRestartWait() const { return restartWait_; }
    void setRestartWait(float wait);
    void resetRestartWait() { restartWait_ = -1.0f; }
    void restartWait();
    // The wait pushed on by the last action lands as the active-time bar lands it: on the
    // wait, or on the stored restart wait while an AT-stopping ailment holds; then it is 0.
    // Answers the new wait (the bar shows the icon there). Nothing is pushed at 0 or less.
    float applyWaitBack();
    // Per frame of the running battle.
    void updateAT(float dt);
    // Advances the active time and answers the wait steps taken (0 while stopped).
    virtual float updateWait(float dt);
    // The wait before the last step of updateWait: orders characters ready in one frame.
    float getWaitBeforeLastStep() const { return waitBeforeLastStep_; }
    // Strictly smaller wait before the last step first.
    static bool compareMyDataPredicate(const BattleCharacter* a, const BattleCharacter* b);

    // HP and MP.
    int getHP() const { return hp_; }
    void setHP(int hp) { hp_ = hp; }
    int getHPMax() const { return hpMax_; }
    void setHPMax(int hpMax) { hpMax_ = hpMax; }
    float getMP() const { return mp_; }
    float getMPMAX() const { return mpMax_; }
    void setMPMAX(float mpMax) { mpMax_ = mpMax; }
    void recover(int amount);
    virtual void receiveDamage(int damage);
    virtual void die();
    float validateMP(float mp) const;
    void chargeMP(float amount) { mp_ = validateMP(mp_ + amount); }
    void useMP(float amount) { mp_ = validateMP(mp_ - amount); }
    void updateMP(float dt);

    // Buffs and debuffs (at most one per type).
    void addBuffEffect(BattleBuffEffect* effect);
    BattleBuffEffect* getAddedBuffEffect(int buffType) const;
    bool isAddedBuffEffect() const;
    bool isAddedBuffEffect(int buffType) const { return getAddedBuffEffect(buffType) != nullptr; }
    bool isAddedBuffUpEffect() const;
    bool isAddedBuffDownEffect() const;
    void updateBuffEffectWait(float steps);
    void updateBuffEffectTurn();
    void removeInvalidBuffEffects();
    void setInvalidToBuffUpEffects();
    void setInvalidToBuffDownEffects();
    // Strips buffs.
    void deBuffs();
    // Cures debuffs.
    void recoveryBuffs();

    // Ailments (at most one per type).
    void addAbnormalEffect(BattleAbnormalEffect* effect);
    BattleAbnormalEffect* getAddedAbnormalEffect(int abnormalType) const;
    bool isAddedAbnormalEffect() const;
    bool isAddedAbnormalEffect(int abnormalType) const { return getAddedAbnormalEffect(abnormalType) != nullptr; }
    int getAddedAbnormalEffectCount() const;
    // Paralysis, sleep or petrify.
    bool isAddedAbnormalEffectOfATStop() const;
    void updateAbnormalEffectWait(float steps);
    void updateAbnormalEffectTurn();
    void removeInvalidAbnormalEffects();
    void setTurnZeroOfAbnormalEffects(const std::vector<int>& keepTypes);
    void resetAbnormalEffects();
    void recoveryAbnormalEffect(int abnormalType);
    // Every ailment but regeneration.
    void recoveryAbnormalEffects();

    // Transformation and special boss.
    int getTransformationStatus() const { return transformationStatus_; }
    void setTransformationStatus(int status);
    void transform();
    // Keeps the old record when the copy cannot be made.
    void replaceCharacterData(Character* record);
    void setupSpecialBoss();

    // Drops collected by the party.
    void recoverByDropItem(int count, int type);
    void chargeMPByDropItem(int count, int type);
    void addAppliedDropItem(int type, int count, float amount);
    std::vector<appliedDropItem> getAppliedDropItems() const { return appliedDropItems_; }
    void clearAppliedDropItems() { appliedDropItems_.clear(); }

    // Set-up steps of setupWithData; each ignores an absent key.
    void setupHP(engine::RefDict* data);
    void setupMP(engine::RefDict* data);
    void setupBuffAndAbnormals(engine::RefDict* data);
    void setupElapsedTurn(engine::RefDict* data);
    void setupTotalDamageOfStage(engine::RefDict* data);
    void setupTransformationStatus(engine::RefDict* data);

    // Saves: null for character number 0.
    SaveData* saveData() override;
    SaveData* saveDataFast() override;
    engine::RefDict* restoredLoadData(engine::RefDict* saved) override;
    engine::RefDict* restoredLoadDataFast(engine::RefDict* fast, engine::RefDict* full) override;
    engine::RefArray* saveDataOfBuffEffects() const;
    engine::RefArray* saveDataOfAbnormalEffects() const;
    static engine::RefArray* restoredLoadDataOfBuffEffects(engine::RefArray* saved);
    static engine::RefArray* restoredLoadDataOfAbnormalEffects(engine::RefArray* saved);

    std::string description() const;

protected:
    BattleCharacter() = default;
    // The kinds' creation: construct, init by number (as a placeholder or not), autorelease.
    template <class T>
    static T* createNumbered(unsigned number, bool placeholder) {
        T* character = new T();
        bool ok = placeholder ? character->initDummyWithCharacterNumber(number)
                              : character->initWithCharacterNumber(number);
        if (!ok) {
            character->release();
            return nullptr;
        }
        character->autorelease();
        return character;
    }
    static int targetRateOf(const FormationTable& table, int count, int place);
    void setTargetRate(int rate) { targetRate_ = rate; }
    // The side's formation file, or the built-in table when the file yields no entry.
    static FormationTable makeFormationsFromFile(const char* path, const FormationTable& builtIn);
    // The start wait when the side's list has no entry for the character.
    float defaultStartWait() const;

private:
    bool initCommon(unsigned number, int positionStatus);
    void writeStateKeys(engine::RefDict* d, bool withIdentity, bool alwaysEffects) const;
    BattleStatusEffect* findEffect(engine::RefArray* effects, int type) const;

    Character* characterData_ = nullptr;  // owned
    bool targeting_ = false;
    engine::RefArray* buffEffects_ = nullptr;
    engine::RefArray* abnormalEffects_ = nullptr;
    float wait_ = 0.0f;
    float elapsedAT_ = 0.0f;
    int atOrder_ = -1;
    int hp_ = 0;
    int hpMax_ = 0;
    float mp_ = 0.0f;
    float mpMax_ = 0.0f;
    unsigned characterNumber_ = 0;
    int atStatus_ = 0;
    int positionStatus_ = 0;
    int characterType_ = 0;
    int selectedCommandIndex_ = 0;
    bool stopAT_ = false;
    int targetRate_ = 0;
    float waitBack_ = 0.0f;
    float stoppingWait_ = 0.0f;
    float waitBeforeLastStep_ = 0.0f;
    float restartWait_ = -1.0f;
    std::vector<appliedDropItem> appliedDropItems_;
    bool enterFromBench_ = false;
    BattleBossConfig* bossConfig_ = nullptr;  // owned
    int elapsedTurn_ = 1;
    int totalDamageOfStage_ = 0;
    std::vector<int> commandIdsOfForce_;
    int transformationStatus_ = 0;
};
