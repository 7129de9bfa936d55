#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "battle/BattleActionDirectorInterface.h"
#include "battle/BattleATViews.h"
#include "battle/BattleLayerViews.h"
#include "battle/BattlePartyStatusViews.h"
#include "battle/BattleStageInfoViews.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleLogics.h"
#include "battle/BattleManagerFactory.h"
#include "battle/BattleSystem.h"
#include "support/EngineTest.h"

// Keys of a small battle JSON; a key mapped to nullopt is left out.
using Keys = std::vector<std::pair<std::string, std::optional<std::string>>>;
class BattleAbnormalEffect;
// A poison of that many turns, damage and chance.
BattleAbnormalEffect* poison(int turns, int value, float percentage);
// A character object with a name, HP and command 1.
std::string character(const std::string& name, int hp);
// One unit against one enemy in one wave, with the overrides applied in order.
std::string battleJSON(const Keys& overrides = {});

// Plays an action the way the views would, in two frames, without results of its own: the
// action is taken from the queue, its executor is sent back to charging with a new wait,
// and onAction may change the battle (a hit, a death) before the director completes.
class SteppingDirector : public BattleActionDirectorInterface {
public:
    bool init() { return true; }
    std::function<void(unsigned executor, bool forcing)> onAction;
    std::vector<unsigned> executors;
    std::vector<bool> forcing;
    std::vector<std::vector<int>> forcedIds;

    bool executeAction() override;
    void update(float dt) override;

private:
    bool running_ = false;
    bool runningForced_ = false;
};

// The rules with drop items worth a fixed amount.
class TestLogics : public BattleLogics {
public:
    static int hpPerItem;
    static float mpPerItem;
    int calculateHPRecoveryByDropItem(int count, BattleCharacter*) override { return count * hpPerItem; }
    float calculateMPChargeByDropItem(int count, BattleCharacter*) override {
        return static_cast<float>(count) * mpPerItem;
    }
};

// The test's managers: the stepping director and the test rules.
class SteppingFactory : public BattleManagerFactory {
public:
    SteppingFactory() { install(this); }
    ~SteppingFactory() override { install(nullptr); }
    BattleActionDirectorInterface* createActionDirector() override;
    BattleLogics* createLogics() override;
};

// Views that finish whatever the model waits for unless a test holds them: one fake per
// layer of the root, sharing one log of calls and the flags a test holds.
class ScriptedViews : public BattleLayerViews {
public:
    std::vector<std::string> calls;
    bool statusLayersEntered = true;
    bool partyStatusEffectsDone = true;
    bool enemyDeathPlaying = false;
    bool runActionsDone = true;
    bool stageInfoPlaying = false;

    struct Stage : BattleStageViews {
        explicit Stage(ScriptedViews& views) : v(views) {}
        ScriptedViews& v;
        void playCharacterMotions(engine::RefArray*) override { v.calls.push_back("play motions"); }
        void playDamageEffect(engine::RefArray*) override { v.calls.push_back("play damage"); }
        void playComboCountsEffect(engine::RefArray*) override { v.calls.push_back("play combo"); }
        void playDropEffect(engine::RefArray*) override { v.calls.push_back("play drops"); }
        void playEffects(engine::RefArray*) override { v.calls.push_back("play effects"); }
        void completedEnterStageByUnits() override { v.calls.push_back("unitsEntered"); }
        void completedEnterStageByEnemies() override { v.calls.push_back("enemiesEntered"); }
        bool isFinishedPartyStatusEffects() override { return v.partyStatusEffectsDone; }
        bool isPlayingEnemyDead() override { return v.enemyDeathPlaying; }
        bool isFinishRunAction() override { return v.runActionsDone; }
        void transformedCharacterLayer(unsigned number) override {
            v.calls.push_back("transformed " + std::to_string(number));
        }
        void updateHPOfCharacterLayer(unsigned number, float hp) override {
            v.calls.push_back("hp " + std::to_string(number) + " " + std::to_string(static_cast<int>(hp)));
        }
        void setupForAfterResurrection() override { v.calls.push_back("afterResurrection"); }
        void moveStageStart(float seconds) override { v.calls.push_back("stage moveStageStart " + std::to_string(seconds)); }
        void moveStageStartToUnit(float seconds) override {
            v.calls.push_back("stage moveStageStartToUnit " + std::to_string(seconds));
        }
        void moveStageStartToUnit(engine::RefDict*) override { v.calls.push_back("stage moveStageStartToUnit times"); }
    } stage{*this};
    struct ATBar : BattleATViews {
    } bar;
    struct PartyStatus : BattlePartyStatusViews {
        explicit PartyStatus(ScriptedViews& views) : v(views) {}
        ScriptedViews& v;
        bool isFinishedEnterBattleStatusLayers() override { return v.statusLayersEntered; }
        void updateUnitStatusLayer(unsigned number) override { v.calls.push_back("panel " + std::to_string(number)); }
        void updateUnitStatusLayer(unsigned number, BattleActionResultData*) override {
            v.calls.push_back("panel " + std::to_string(number) + " result");
        }
    } status{*this};
    struct StageInfo : BattleStageInfoViews {
        explicit StageInfo(ScriptedViews& views) : v(views) {}
        ScriptedViews& v;
        bool isPlayingCCB() override { return v.stageInfoPlaying; }
        void moveStageStart(engine::RefDict* actions) override { v.calls.push_back(actions ? "info moveStageStart times" : "info moveStageStart"); }
        void sendMessageByMoveStageEndWithInterval(float seconds) override {
            v.calls.push_back("info end after " + std::to_string(seconds));
        }
    } info{*this};

    void removeLayers() override { calls.push_back("removeLayers"); }
    BattleStageViews* getStageLayer() override { return &stage; }
    BattleATViews* getATLayer() override { return &bar; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return &status; }
    BattleStageInfoViews* getStageInfoLayer() override { return &info; }
};

// A battle system driven frame by frame, with the presentation's own phase requests
// (loading overlay, banners, talks, drops, unit change, result screens) made at once.
class BattleSystemTest : public EngineTest {
protected:
    void SetUp() override;

    static std::string fixture(const std::string& name);
    // The stored fixture battle, set up through the loading phases and run to phase 20.
    void startBattle(const std::string& json);
    // One model step and the presentation's answer to it; returns the phase in force.
    int step(float dt = kFrame);
    // Steps until the phase comes into force; false after maxFrames.
    bool stepUntil(int phase, int maxFrames = 2000);
    // The process ends: a new system loads the saves as the battle scene would, to phase 4.
    void killAndResume();
    // Every phase that came into force, in order (repeats collapsed).
    std::vector<int> phases;

    BattleSystem* system() const { return BattleSystem::sharedSystem(); }
    BattleDataManager* data() const;

    static constexpr float kFrame = 0.04f;

    SteppingFactory factory;
    ScriptedViews views;
    // The continue screen's answer in phase 56: true grants it, false gives up.
    bool grantContinue = false;
    // Held phases the presentation leaves alone (to look at them).
    std::vector<int> holdPhases;
};
