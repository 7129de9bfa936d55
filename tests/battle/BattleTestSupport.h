#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleBossConfig.h"
#include "battle/BattleData.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystemServices.h"
#include "battle/CharacterCommand.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "support/EngineTest.h"

// A boss configuration that answers a chosen AT icon size.
class FakeBossConfig : public BattleBossConfig {
public:
    float rate = 0.0f;
    float getATIconSizeRate() const override { return rate; }
};

// The running battle as the records see it: a command master, a stage with its waves and
// party, the clock and end monitor values, and what the records asked for.
class FakeBattleServices : public BattleSystemServices {
public:
    FakeBattleServices() { install(this); }
    ~FakeBattleServices() override { install(nullptr); }

    engine::RefPtr<engine::RefArray> master{engine::RefArray::create()};
    engine::RefPtr<BattleStageData> stage;
    engine::RefPtr<engine::RefArray> units{engine::RefArray::create()};
    engine::RefPtr<engine::RefArray> waves{engine::RefArray::create()};
    int waveIndexWithoutStage = 0;
    bool needChangeUnit = false;
    int hpRecoveryPerItem = 0;
    float mpChargePerItem = 0.0f;
    double totalWait = 0.0;
    float elapsedTime = 0.0f;
    float currentWait = 0.0f;
    float remainingTime = 0.0f;
    std::vector<int> idListWaves;
    float bossIconRate = 0.0f;
    std::vector<int> bossConfigIds;

    BattleStageData* getStageData() override { return stage.get(); }
    engine::RefArray* getUnits() override { return units.get(); }
    int getRunningBattleDataIndex() override { return stage ? stage->getStageIndex() : waveIndexWithoutStage; }
    BattleData* getRunningBattleData() override {
        return waves->atAs<BattleData>(static_cast<size_t>(getRunningBattleDataIndex()));
    }
    engine::RefArray* getCommandsMasterDataByCharacter(BattleCharacter* character) override;
    CharacterCommand* getCommandMasterDataByID(int id) override {
        for (engine::RefObject* o : *master) {
            auto* c = static_cast<CharacterCommand*>(o);
            if (c->getID() == id) return c;
        }
        return nullptr;
    }
    void setNeedChangeUnitPhase(bool flag) override { needChangeUnit = flag; }
    int calculateHPRecoveryByDropItem(int count, BattleCharacter*) override { return count * hpRecoveryPerItem; }
    float calculateMPChargeByDropItem(int count, BattleCharacter*) override {
        return static_cast<float>(count) * mpChargePerItem;
    }
    double getTotalProgressWait() override { return totalWait; }
    void setTotalProgressWait(double wait) override { totalWait = wait; }
    float getElapsedTimeTotal() override { return elapsedTime; }
    void setElapsedTimeTotal(float seconds) override { elapsedTime = seconds; }
    float getCurrentWait() override { return currentWait; }
    float getRemainingTimeInSeconds() override { return remainingTime; }
    void setupCharacterIDList(int wave) override { idListWaves.push_back(wave); }
    BattleBossConfig* createBossConfig(int bossId) override {
        bossConfigIds.push_back(bossId);
        auto* config = engine::createWith<FakeBossConfig>();
        config->setup(bossId);
        config->rate = bossIconRate;
        return config;
    }

    // A master command from a few keys over the default command's.
    CharacterCommand* addCommand(int id, std::initializer_list<std::pair<const char*, engine::RefObject*>> keys = {});
    void setBattleType(int type);
};

// Dictionaries as the server and the saves hand them over.
engine::RefDict* dict(std::initializer_list<std::pair<const char*, engine::RefObject*>> entries);
engine::RefArray* array(std::initializer_list<engine::RefObject*> entries);
engine::IntValue* I(long long v);
engine::FloatValue* R(float v);
engine::StringValue* S(const std::string& v);
engine::BoolValue* B(bool v);
// {"character_data": record} for a battle character.
engine::RefDict* characterSetup(engine::RefDict* record);
// A record with in-range stats and four command ids 1-4.
engine::RefDict* plainRecord();

// Every test runs against fresh fake services.
class BattleTest : public EngineTest {
protected:
    FakeBattleServices services;
};

// Two saved dictionaries hold the same keys in the same order with equal texts (nested too).
::testing::AssertionResult sameSave(const engine::RefObject* a, const engine::RefObject* b, const std::string& path = "");
