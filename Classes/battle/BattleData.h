#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/SaveDataSource.h"
#include "engine/core/RefObject.h"

namespace engine {
class RefArray;
}
class BattleEnemy;

// One wave of a stage ("battles" in the server data): its enemies, layout and music, the
// start waits of both sides, the talk before and after it, and its end conditions.
class BattleData : public engine::RefObject, public SaveDataSource {
public:
    // An end time that is not set.
    static constexpr float TIME_INVALID = -999.0f;
    // Sides of the start waits.
    static constexpr int SIDE_UNITS = 1;
    static constexpr int SIDE_ENEMIES = 2;

    static BattleData* create() { return engine::createWith<BattleData>(); }
    ~BattleData() override;
    virtual bool init();

    // From one "battles" entry; enemies are numbered 7, 8, ... in list order.
    void setupWithData(engine::RefDict* data);

    int getEnemyCount() const { return enemyCount_; }
    int getLayoutType() const { return layoutType_; }
    virtual int getBgmID() const { return bgmId_; }
    engine::RefArray* getEnemies() const { return enemies_; }
    BattleEnemy* getEnemyByNumber(unsigned number) const;
    engine::RefArray* getStartTalk() const { return startTalk_; }
    engine::RefArray* getEndTalk() const { return endTalk_; }
    virtual const std::string& getStartWaits() const { return startWaits_; }
    // Side -> start waits, shuffled when the data gave both sides.
    std::map<int, std::vector<float>> getConvertedStartWaits() const { return convertedStartWaits_; }
    const std::map<int, std::vector<float>>& getStartWaitsBySide() const { return convertedStartWaits_; }

    // End conditions; -1 (or TIME_INVALID, or empty) when not set.
    virtual int getBattleEndTurn() const { return battleEndTurn_; }
    bool isBattleEndTurn(int turn) const { return battleEndTurn_ >= 1 && turn >= battleEndTurn_; }
    virtual int getBattleEndWait() const { return battleEndWait_; }
    virtual int getBattleEndWaitSave() const { return battleEndWaitSave_; }
    virtual void setBattleEndWaitSave(int wait) { battleEndWaitSave_ = wait; }
    virtual int getBattleEndResult() const { return battleEndResult_; }
    virtual const std::string& getBattleEndCommand() const { return battleEndCommand_; }
    bool isSetBattleEndCommand() const { return !battleEndCommand_.empty(); }
    virtual float getBattleEndTime() const { return battleEndTime_; }
    virtual float getBattleEndTimeSave() const { return battleEndTimeSave_; }

    // Steps of setupWithData.
    void setupEnemiesWithData(engine::RefArray* entries);
    void setupStartTalksWithData(engine::RefArray* lines);
    void setupEndTalksWithData(engine::RefArray* lines);
    void convertStartWaits();
    void setupBattleEndTurn(engine::RefDict* data);
    void setupBattleEndWait(engine::RefDict* data);
    void setupBattleEndResult(engine::RefDict* data);
    void setupBattleEndCommand(engine::RefDict* data);
    void setupBattleEndTime(engine::RefDict* data);

    // Null for a wave without enemies. The quick save carries the end monitor's wait and
    // time only for the running wave, once the monitor has been set up for it.
    SaveData* saveData() override;
    SaveData* saveDataFast() override;
    engine::RefDict* restoredLoadData(engine::RefDict* saved) override;
    engine::RefDict* restoredLoadDataFast(engine::RefDict* fast, engine::RefDict* typed) override;
    engine::RefArray* saveDataOfEnemies() const;
    engine::RefArray* saveDataOfEnemiesFast() const;
    engine::RefArray* saveDataOfSpeaksStart() const;
    engine::RefArray* saveDataOfSpeaksEnd() const;
    static engine::RefArray* restoredLoadDataOfEnemies(engine::RefArray* saved);
    static engine::RefArray* restoredLoadDataOfEnemiesFast(engine::RefArray* fast, engine::RefArray* typed);
    static engine::RefArray* restoredLoadDataOfSpeaksStart(engine::RefArray* saved);
    static engine::RefArray* restoredLoadDataOfSpeaksEnd(engine::RefArray* saved);
    static int createSaveValueOfBattleEndWait();
    static float createSaveValueOfBattleEndTime();

private:
    bool isSavable() const;

    int enemyCount_ = 0;
    int layoutType_ = 0;
    int bgmId_ = 0;
    engine::RefArray* enemies_ = nullptr;
    engine::RefArray* startTalk_ = nullptr;
    engine::RefArray* endTalk_ = nullptr;
    std::map<int, std::vector<float>> convertedStartWaits_;
    std::string startWaits_;
    int battleEndTurn_ = -1;
    int battleEndWait_ = -1;
    int battleEndWaitSave_ = -1;
    int battleEndResult_ = -1;
    std::string battleEndCommand_;
    float battleEndTime_ = TIME_INVALID;
    float battleEndTimeSave_ = TIME_INVALID;
};
