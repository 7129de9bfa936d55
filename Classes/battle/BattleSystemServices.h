#pragma once

#include <string>

namespace engine {
class RefArray;
}
class BattleBossConfig;
class BattleCharacter;
class BattleData;
class BattleStageData;
class CharacterCommand;

// SEAM: what the characters, the stage record and the waves ask of the battle system and
// the managers it owns (data store, rules, active-time clock, end monitor, skeleton cache).
// The battle system installs its implementation when it is created and removes it when it
// is destroyed; tests install a fake. Each default answers as a battle with no data would,
// so a record used outside a battle (placeholders, tools) still behaves.
class BattleSystemServices {
public:
    // The installed services, or the defaults when none is installed. Never null.
    static BattleSystemServices& current();
    // Not retained; pass null to go back to the defaults.
    static void install(BattleSystemServices* services);

    virtual ~BattleSystemServices() = default;

    // Data store (BattleDataManager).
    virtual std::string getSaveDirPath();
    virtual BattleStageData* getStageData();
    virtual engine::RefArray* getUnits();  // the party, bench included
    virtual BattleData* getRunningBattleData();
    virtual int getRunningBattleDataIndex();
    // One command per master id of the character, a blank one for an unknown id; null without a store.
    virtual engine::RefArray* getCommandsMasterDataByCharacter(BattleCharacter* character);
    virtual CharacterCommand* getCommandMasterDataByID(int id);
    // 20 in player-versus-player (battle type 1), 10 otherwise.
    virtual int getCountMaxOfForcingCommand();
    virtual void setNeedChangeUnitPhase(bool flag);

    // Battle system: battle types 1 and 2.
    virtual bool isPVP();

    // Rules (BattleLogics).
    virtual float wait(float low, float high);
    virtual int calculateHPRecoveryByDropItem(int count, BattleCharacter* character);
    virtual float calculateMPChargeByDropItem(int count, BattleCharacter* character);

    // Active-time clock (ATManager).
    virtual double getTotalProgressWait();
    virtual void setTotalProgressWait(double wait);

    // End monitor (BattleEndMonitor); without one the reads are 0 and the write is dropped.
    virtual float getElapsedTimeTotal();
    virtual void setElapsedTimeTotal(float seconds);
    virtual float getCurrentWait();
    virtual float getRemainingTimeInSeconds();
    // Whether the current wait and remaining time above describe this wave's own limits: it
    // is the running wave and the monitor has been set up for it (not yet, right after the
    // next wave was chosen). By default: it is the running wave.
    virtual bool isEndMonitorOfWave(const BattleData* wave);

    // Skeleton cache (MotionResources): rebuild the character-number map for a wave.
    virtual void setupCharacterIDList(int waveIndex);
    // A boss configuration set up for the id, autoreleased; null when it cannot be made.
    virtual BattleBossConfig* createBossConfig(int bossId);
};
