#pragma once

#include <climits>

#include <map>
#include <string>

#include "battle/SaveDataSource.h"
#include "engine/core/RefObject.h"

namespace engine {
class RefArray;
}
class BattlePartyStatus;
class BattleSpecialBoss;

// The running stage: what the server sent for it (the per-battle key, ids, waves,
// special bosses, continue limit, party status), the running wave, what the party has
// collected, and what a suspended battle needs to resume. The key is a secret: it is
// saved for resume but never logged or dumped.
class BattleStageData : public engine::RefObject, public SaveDataSource {
public:
    static constexpr int BATTLE_TYPE_NORMAL = 0;
    static constexpr int BATTLE_TYPE_PVP = 1;
    static constexpr int BATTLE_TYPE_PVP_SYSTEM = 2;

    static BattleStageData* create() { return engine::createWith<BattleStageData>(); }
    ~BattleStageData() override;
    virtual bool init() { return true; }

    void setupWithData(engine::RefDict* data);

    // Flags and collected counters.
    bool isSetup() const { return setup_; }
    bool getSetup() const { return setup_; }
    void setSetup(bool setup) { setup_ = setup; }
    bool isBattleEnded() const { return battleEnded_; }
    bool getBattleEnded() const { return battleEnded_; }
    void setBattleEnded(bool ended) { battleEnded_ = ended; }
    bool isBattleEndedConnected() const { return battleEndedConnected_; }
    bool getBattleEndedConnected() const { return battleEndedConnected_; }
    void setBattleEndedConnected(bool connected) { battleEndedConnected_ = connected; }
    bool getEnteredStageByUnits() const { return enteredByUnits_; }
    void setEnteredStageByUnits(bool entered) { enteredByUnits_ = entered; }
    bool getEnteredStageByEnemies() const { return enteredByEnemies_; }
    void setEnteredStageByEnemies(bool entered) { enteredByEnemies_ = entered; }
    int getSilverCoinNum() const { return silverCoinNum_; }
    void setSilverCoinNum(int n) { silverCoinNum_ = n; }
    int getManaNum() const { return manaNum_; }
    void setManaNum(int n) { manaNum_ = n; }
    int getTresureNum() const { return tresureNum_; }
    void setTresureNum(int n) { tresureNum_ = n; }
    // The player's crystals as the battle data states them.
    int getAmount() const { return amount_; }
    void setAmount(int n) { amount_ = n; }
    int getTresureBoxCountByRare(int rarity) const;
    // Adds a positive count to a rarity; a rarity below 1 counts as 1.
    void countupGetTresureBox(int count, int rarity);

    // What the server sent.
    const std::string& getEncryptionKey() const { return key_; }
    int getBattleID() const { return battleId_; }
    int getBattleType() const { return battleType_; }
    int getStageID() const { return stageId_; }
    const std::string& getStageName() const { return stageName_; }
    int getBattleCount() const { return battleCount_; }
    int getBackgroundID() const { return backgroundId_; }
    int getEntryUnitCount() const { return entryUnitCount_; }
    int getSumPoint() const { return pointSum_; }
    int getSumMana() const { return manaSum_; }
    const std::string& getLeaderSkill1() const { return leaderSkill1_; }
    const std::string& getLeaderSkill2() const { return leaderSkill2_; }
    engine::RefArray* getSpecialBosses() const { return specialBosses_; }
    bool isSpecialBoss() const;
    BattleSpecialBoss* getSpecialBossByStageIndex(int wave) const;
    int getBattleAfterEffectID() const { return battleAfterEffectId_; }
    bool isSetBattleAfterEffect() const { return battleAfterEffectId_ > 0; }
    BattlePartyStatus* getPartyStatus() const { return partyStatus_; }

    // The running wave, 0-based.
    int getStageIndex() const { return stageIndex_; }
    // Stays at the largest index a save can hold.
    void addNextStageIndex() {
        if (stageIndex_ < INT_MAX) ++stageIndex_;
    }
    // The best combo of the stage: keeps the larger value.
    int getHitCountMax() const { return hitCountMax_; }
    void setHitCountMax(int hits);

    // Continues: -1 = unlimited.
    int getContinueCountLimit() const { return continueCountLimit_; }
    bool isSetContinueLimit() const { return continueCountLimit_ >= 0; }
    // -1 without a limit, else the limit minus the continues used, at least 0.
    int getRemainingContinueCount() const;

    // Steps of setupWithData and the saves.
    void initSpecialBosses(engine::RefArray* entries);
    engine::RefArray* createSaveDataOfSpecialBosses() const;
    void initContinueCountLimit(engine::RefDict* data);
    void initTotalWaitInBattle(engine::RefDict* data);
    void addSaveDataOfTotalWaitInBattle(engine::RefDict* saved) const;
    void initTotalTimeInBattle(engine::RefDict* data);
    void addSaveDataOfTotalTimeInBattle(engine::RefDict* saved) const;
    void initPartyStatus(engine::RefDict* data);
    void addSaveDataOfPartyStatus(engine::RefDict* saved) const;
    void initGetTresureNumByRare(engine::RefDict* data);
    engine::RefDict* createSaveDataOfGetTresureNumByRare() const;

    // Null while the stage has no key.
    SaveData* saveData() override;
    SaveData* saveDataFast() override;
    engine::RefDict* restoredLoadData(engine::RefDict* saved) override;
    engine::RefDict* restoredLoadDataFast(engine::RefDict* fast, engine::RefDict* typed) override;

private:
    std::map<int, int> tresureBoxesByRare_;
    bool setup_ = false;
    bool battleEnded_ = false;
    bool battleEndedConnected_ = false;
    bool enteredByUnits_ = false;
    bool enteredByEnemies_ = false;
    int silverCoinNum_ = 0;
    int manaNum_ = 0;
    int tresureNum_ = 0;
    int amount_ = 0;
    std::string key_;
    int battleId_ = 0;
    int battleType_ = 0;
    int stageId_ = 0;
    std::string stageName_;
    int battleCount_ = 0;
    int backgroundId_ = 0;
    int entryUnitCount_ = 0;
    int pointSum_ = 0;
    int manaSum_ = 0;
    std::string leaderSkill1_;
    std::string leaderSkill2_;
    int stageIndex_ = 0;
    engine::RefArray* specialBosses_ = nullptr;
    int battleAfterEffectId_ = 0;
    int hitCountMax_ = 0;
    int continueCountLimit_ = -1;
    BattlePartyStatus* partyStatus_ = nullptr;
};
