#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "BattleSceneSupport.h"
#include "app/framework/ModalLayer.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageData.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleContinueStandIn.h"
#include "battle_view/BattlePausingStandIn.h"
#include "battle_view/PausingActionID.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/ColorLayer.h"
#include "engine/ui/Button.h"
#include "engine/sched/Scheduler.h"
#include "result/BattleClearLayerForCCB.h"

using namespace battlescene;

namespace {

// Counts the frames on which a few handlers run, and whether the clear's stage set-up ran.
class CountingRoot : public BattleLayer {
public:
    static CountingRoot* create() { return engine::createWith<CountingRoot>(); }
    static std::map<int, int> runs;

    void updateStageInfoInit(float dt) override {
        ++runs[12];
        BattleLayer::updateStageInfoInit(dt);
    }
    void updateStageInfoRun(float dt) override {
        ++runs[13];
        BattleLayer::updateStageInfoRun(dt);
    }
    void updateBattleStartInit(float dt) override {
        ++runs[19];
        BattleLayer::updateBattleStartInit(dt);
    }
    void updateBattleInActionInit(float dt) override {
        ++runs[21];
        BattleLayer::updateBattleInActionInit(dt);
    }
    void updateBattleDropCollectRun(float dt) override {
        ++runs[40];
        BattleLayer::updateBattleDropCollectRun(dt);
    }
    void updateBattleEndInit(float dt) override {
        ++runs[43];
        BattleLayer::updateBattleEndInit(dt);
    }
};
std::map<int, int> CountingRoot::runs;

class Phases : public BattleSceneTest {
protected:
    void registerBattleScene(SceneManager* scenes) override {
        CountingRoot::runs.clear();
        registerSubstitutedScene<CountingRoot>(scenes);
    }
    static int runs(int phase) { return CountingRoot::runs[phase]; }

    // Pauses as the stop button does, on the first frame that allows it.
    void pauseInBattle() {
        ASSERT_TRUE(stepUntil([] {
            BattleSystem* s = BattleSystem::existingSystem();
            return s && s->getPhase() == BattleSystem::PHASE_BATTLE_RUN && s->pause();
        }));
        pausedAt = phases.size();
        ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_PAUSE_RUN, 10));
    }
    static BattlePausingStandIn* pauseOverlay() {
        ModalLayer* modal = battleScene() ? battleScene()->getDisplayedModalLayer() : nullptr;
        if (!modal || modal->getContentsNode()->getChildren().empty()) return nullptr;
        return dynamic_cast<BattlePausingStandIn*>(modal->getContentsNode()->getChildren().front());
    }
    // The phases since the pause was asked for.
    std::vector<int> sincePause() const { return std::vector<int>(phases.begin() + pausedAt, phases.end()); }
    static bool contains(const std::vector<int>& list, int phase) {
        return std::find(list.begin(), list.end(), phase) != list.end();
    }

    // Party units on the stage in the clear's win pose, some frames after the clear began.
    static int unitsInClearPose() {
        BattleStageLayer* stage = root() ? root()->getStageLayer() : nullptr;
        int posed = 0;
        for (engine::RefObject* o : engine::each(stage ? stage->getUnitLayers() : nullptr)) {
            BattleCharacterMotion* motion = static_cast<BattleCharacterLayer*>(o)->getMotion();
            posed += motion && motion->getID() == MOTION_ID_CLEAR_WIN;
        }
        return posed;
    }

    size_t pausedAt = 0;
};

bool inCatchScene() { return dynamic_cast<CatchScene*>(engine::Director::shared().runningScene()) != nullptr; }

}  // namespace

TEST_F(Phases, HandlerOfAPhaseLeftAtOnceRunsOnceAndAWaitingOneEveryFrame) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR));
    EXPECT_EQ(runs(12), 1);
    EXPECT_EQ(runs(19), 1);
    EXPECT_EQ(runs(43), 1);
    // The banner phase waits 4 s of battle time for its end message.
    EXPECT_GT(runs(13), 90);
    EXPECT_GE(runs(21), 1);
    // Each action opens once, however many frames it plays.
    EXPECT_GT(runs(40), 0);
}

TEST_F(Phases, GivingUpFromThePauseGoesToTheGameOverWithoutTheCancel) {
    startBattle(example("one_wave.json"));
    pauseInBattle();
    BattlePausingStandIn* overlay = pauseOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(battleScene()->getDisplayedModalLayer()->getBGColorLayer()->getOpacity(), 200);
    EXPECT_FALSE(battleScene()->getDisplayedModalLayer()->getCloseButton()->isVisible());
    overlay->setReportedAction(PAUSING_ACTION_GIVE_UP);
    engine::TouchDispatcher::shared().tap(engine::Vec2(320, 480));
    EXPECT_EQ(battleScene()->getDisplayedModalLayer(), nullptr);
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_GAME_OVER, 30));
    std::vector<int> after = sincePause();
    EXPECT_FALSE(contains(after, BattleSystem::PHASE_BATTLE_PAUSE_CANCEL)) << ::testing::PrintToString(after);
    EXPECT_FALSE(contains(after, BattleSystem::PHASE_BATTLE_RUN)) << ::testing::PrintToString(after);
    EXPECT_TRUE(contains(after, BattleSystem::PHASE_GAME_OVER_INIT));
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), BattleSystem::getPlaySpeed(BattleSystem::PLAY_MODE_NORMAL));
}

TEST_F(Phases, LeavingFromThePauseGoesToTheTitleAndPutsThePlaySpeedBack) {
    startBattle(example("one_wave.json"));
    pauseInBattle();
    ASSERT_NE(pauseOverlay(), nullptr);
    pauseOverlay()->setReportedAction(PAUSING_ACTION_LEAVE);
    engine::TouchDispatcher::shared().tap(engine::Vec2(100, 100));
    ASSERT_TRUE(stepUntil(inCatchScene, 30));
    std::vector<int> after = sincePause();
    EXPECT_TRUE(contains(after, BattleSystem::PHASE_GOTO_TITLE)) << ::testing::PrintToString(after);
    EXPECT_FALSE(contains(after, BattleSystem::PHASE_BATTLE_PAUSE_CANCEL));
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr);
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), 1.0f);
}

TEST_F(Phases, ResumingCancelsThePauseAndTheBattleGoesOn) {
    startBattle(example("one_wave.json"));
    pauseInBattle();
    ASSERT_NE(pauseOverlay(), nullptr);
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), 0.0f);
    engine::TouchDispatcher::shared().tap(engine::Vec2(320, 480));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_PAUSE_CANCEL, 5));
    step();
    EXPECT_EQ(currentPhase(), BattleSystem::PHASE_BATTLE_RUN);
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR));
}

TEST_F(Phases, PauseIsRefusedOutsideTheFightAndWhileAPhaseIsPending) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_STAGE_INFO_RUN));
    EXPECT_FALSE(BattleSystem::existingSystem()->pause());
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_RUN));
    BattleSystem::existingSystem()->changePhase(BattleSystem::PHASE_BATTLE_IN_ACTION_INIT);
    EXPECT_FALSE(BattleSystem::existingSystem()->pause());
    step();
    EXPECT_EQ(battleScene()->getDisplayedModalLayer(), nullptr);
}

TEST_F(Phases, OtherPauseReportsLeaveTheOverlayUp) {
    startBattle(example("one_wave.json"));
    pauseInBattle();
    for (int action : {static_cast<int>(PAUSING_ACTION_BACK), 0, 7}) {
        root()->actionOfPausingLayer(action);
        EXPECT_NE(battleScene()->getDisplayedModalLayer(), nullptr) << action;
        step();
        EXPECT_EQ(currentPhase(), BattleSystem::PHASE_BATTLE_PAUSE_RUN) << action;
    }
}

TEST_F(Phases, PlayerVersusPlayerOpensWithTheUnitsThenTheStartBanner) {
    startBattle(example("pvp.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_TALK_RUN));
    const std::vector<int> road = {5, 69, 70, 71, 72, 17};
    auto at = std::search(phases.begin(), phases.end(), road.begin(), road.end());
    EXPECT_NE(at, phases.end()) << ::testing::PrintToString(phases);
    EXPECT_FALSE(passed(BattleSystem::PHASE_STAGE_INFO_INIT));
}

// The versus example ends by its time limit, as a clear or a game over by the judgement.
TEST_F(Phases, TimeLimitEndNeitherStopsTheMusicNorPlaysAJingle) {
    startBattle(example("pvp.json"));
    ASSERT_TRUE(stepUntil([] {
        int p = currentPhase();
        return p == BattleSystem::PHASE_CLEAR || p == BattleSystem::PHASE_GAME_OVER;
    }));
    EXPECT_TRUE(passed(BattleSystem::PHASE_BATTLE_END_BY_TIME));
    for (const engine::JournalEntry& e : engine::Journal::shared().find("audio", "playEffect")) {
        EXPECT_NE(e.field("path"), "sounds/app/se/stageclear.mp3");
        EXPECT_NE(e.field("path"), "sounds/app/se/lose.mp3");
    }
    EXPECT_TRUE(engine::Journal::shared().find("audio", "stopMusic").empty());
}

// A quest wave that ends by its time limit as a clear.
TEST_F(Phases, TimeLimitClearShowsTheOverlayWithoutTheStagesClearSetUp) {
    std::string json = example("one_wave.json");
    const std::string turn = "\"battle_end_turn\": 0,";
    ASSERT_NE(json.find(turn), std::string::npos);
    json.replace(json.find(turn), turn.size(), turn + " \"battle_end_time\": 2, \"battle_end_result\": 1,");
    startBattle(json);
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_END_BY_TIME)) << phaseList();
    const size_t stopsBefore = engine::Journal::shared().find("audio", "stopMusic").size();  // the emergency banner's
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR)) << phaseList();
    for (int i = 0; i < 30; ++i) step();
    bool overlay = false;
    for (engine::Node* child : root()->getChildren()) overlay |= dynamic_cast<BattleClearLayerForCCB*>(child) != nullptr;
    EXPECT_TRUE(overlay);
    EXPECT_EQ(unitsInClearPose(), 0);
    for (const engine::JournalEntry& e : engine::Journal::shared().find("audio", "playEffect")) {
        EXPECT_NE(e.field("path"), "sounds/app/se/stageclear.mp3");
    }
    EXPECT_EQ(engine::Journal::shared().find("audio", "stopMusic").size(), stopsBefore);
}

TEST_F(Phases, ClearStopsTheMusicAndPlaysTheJingle) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR));
    bool jingle = false;
    for (const engine::JournalEntry& e : engine::Journal::shared().find("audio", "playEffect")) {
        if (e.field("path") == "sounds/app/se/stageclear.mp3") jingle = true;
    }
    EXPECT_TRUE(jingle);
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopMusic").empty());
    for (int i = 0; i < 30; ++i) step();
    EXPECT_GT(unitsInClearPose(), 0);
}

TEST_F(Phases, ContinueStandInGivesUpAndTheModalIsGone) {
    startBattle(example("weak_party.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CONTINUE_INIT));
    ModalLayer* modal = battleScene()->getDisplayedModalLayer();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->getBGColorLayer()->getOpacity(), 200);
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_GAME_OVER, 10));
    EXPECT_EQ(battleScene()->getDisplayedModalLayer(), nullptr);
    EXPECT_TRUE(BattleSystem::existingSystem()->getDataManager()->getGiveUpFlag());
    EXPECT_FALSE(passed(BattleSystem::PHASE_RESURRECTION_INIT));
}

TEST_F(Phases, GrantedContinuePaysCountsAndRevivesTheParty) {
    BattleContinueStandIn::setGrantsContinue(true);
    startBattle(example("weak_party.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_RESURRECTION_INIT));
    BattleStageData* stage = BattleSystem::existingSystem()->getDataManager()->getStageData();
    EXPECT_EQ(stage->getAmount(), 300 - BattleContinueStandIn::kContinuePrice);
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 1);
    EXPECT_EQ(battleScene()->getDisplayedModalLayer(), nullptr);
    size_t revivedAt = phases.size();
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_RUN, 600));
    const std::vector<int> road = {61, 62, 19, 20};
    EXPECT_TRUE(std::equal(road.begin(), road.end(), phases.begin() + static_cast<long>(revivedAt) - 1))
        << ::testing::PrintToString(phases);
}

TEST_F(Phases, SceneExitDuringAnActionMakesNoNewBattleSystem) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntil([] {
        BattleSystem* s = BattleSystem::existingSystem();
        return s && s->getPhase() == BattleSystem::PHASE_BATTLE_IN_ACTION_RUN && s->getLayerManager()->isPlayingDirections();
    }));
    SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
    for (int i = 0; i < 5; ++i) step();
    ASSERT_TRUE(inCatchScene());
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr);
}

TEST_F(Phases, LayersTornDownMidActionReportTheirKeysAndNothingElse) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntil([] {
        BattleSystem* s = BattleSystem::existingSystem();
        return s && s->getPhase() == BattleSystem::PHASE_BATTLE_IN_ACTION_RUN && s->getLayerManager()->isPlayingDirections();
    }));
    BattleLayerManager* manager = BattleSystem::existingSystem()->getLayerManager();
    // A key of a view the root does not own stays until its own report.
    manager->addPlayingDirectionKey("outside", nullptr);
    root()->removeLayers();
    std::vector<std::string> left = manager->getPlayingDirectionKeys();
    EXPECT_EQ(left, std::vector<std::string>{"outside"}) << ::testing::PrintToString(left);
}
