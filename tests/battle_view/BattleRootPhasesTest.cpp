/*
 * Runs the real battle scene frame by frame and checks which phases it passes through, from the
 * opening banners to the clear, the game over, a pause, a continue or an early exit. A subclass of
 * the root layer takes the scene's place and counts handler calls, while the fixture records the
 * phases, finds the layer shown in the modal and taps its buttons. The battle system, scheduler,
 * journal and HTTP client are shared objects that the tests read directly, so set-up such as a
 * scripted transport comes before the step that needs it. Pause tests first call pauseInBattle(),
 * which marks where the later phase list begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "BattleSceneSupport.h"
#include "app/framework/ModalLayer.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageData.h"
#include "app/server/Base64.h"
#include "app/server/ServerBaseUrl.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleMenuLayer.h"
#include "battle_view/BattlePausingLayer.h"
#include "battle_view/PausingActionID.h"
#include "engine/core/RefArray.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/node/ColorLayer.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/testing/ScriptedTransport.h"
#include "engine/ui/Button.h"
#include "engine/sched/Scheduler.h"
#include "result/BattleClearLayerForCCB.h"
#include "result/BattleContinueLayer.h"

using namespace battlescene;

namespace {

// Counts the frames on which a few handlers run, and whether the clear's stage set-up ran.
class CountingRoot : public BattleLayer {
public:
    static CountingRoot* create() { return engine::createWith<CountingRoot>(); }
    // Maps a phase number to the calls of its handler. It is static because the scene creates the
    // root itself and a test reads the counts without holding that instance.
    static std::map<int, int> runs;

    // Counts before handing on to the base handler, so a call is counted even if the base changes
    // the phase, and the battle behaves as it does without the counter. The other overrides follow
    // the same pattern.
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
    // The counters are static and outlive a test, so they are emptied before the counting root is
    // registered for the next battle.
    void registerBattleScene(SceneManager* scenes) override {
        CountingRoot::runs.clear();
        registerSubstitutedScene<CountingRoot>(scenes);
    }
    // A phase with no entry reads as 0, which is also the answer for a phase whose handler has no
    // counting override above.
    static int runs(int phase) { return CountingRoot::runs[phase]; }

    // Pauses as the stop button does, on the first frame that allows it.
    void pauseInBattle() {
        // The && order matters: pause() is called only once the phase is BATTLE_RUN, and its true
        // result both accepts the pause and ends the stepping.
        ASSERT_TRUE(stepUntil([] {
            BattleSystem* s = BattleSystem::existingSystem();
            return s && s->getPhase() == BattleSystem::PHASE_BATTLE_RUN && s->pause();
        }));
        // Phases recorded from here on belong to the pause. With 25 entries so far, sincePause()
        // starts at index 25.
        pausedAt = phases.size();
        // A failed assertion returns from this helper only and the calling test goes on, so
        // callers check the overlay for null before they use it.
        ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_PAUSE_RUN, 10));
    }
    // Looks at the first child of the modal's contents. No scene, no modal, empty contents and a
    // different kind of layer all give null.
    static BattlePausingLayer* pauseOverlay() {
        ModalLayer* modal = battleScene() ? battleScene()->getDisplayedModalLayer() : nullptr;
        if (!modal || modal->getContentsNode()->getChildren().empty()) return nullptr;
        return dynamic_cast<BattlePausingLayer*>(modal->getContentsNode()->getChildren().front());
    }
    // Finds the continue screen only when it is itself the modal's content. The give-up
    // confirmation lies in the pause overlay's own layer stack, so the lookup gives null for it.
    static BattleContinueLayer* continueScreen() {
        ModalLayer* modal = battleScene() ? battleScene()->getDisplayedModalLayer() : nullptr;
        if (!modal || modal->getContentsNode()->getChildren().empty()) return nullptr;
        return dynamic_cast<BattleContinueLayer*>(modal->getContentsNode()->getChildren().front());
    }
    // A player's tap at the middle of the node.
    static void tapOn(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        // The centre is in the node's own coordinates, so it is converted first: a 100 by 40
        // button is tapped at its local (50, 20). The tap goes through the touch dispatcher, not
        // straight to the button's handler.
        engine::TouchDispatcher::shared().tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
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
            // The cast is unchecked, so the stage's unit list must hold character layers only.
            BattleCharacterMotion* motion = static_cast<BattleCharacterLayer*>(o)->getMotion();
            // The condition adds 1 or 0, so a unit that has no motion yet is simply not counted.
            posed += motion && motion->getID() == MOTION_ID_CLEAR_WIN;
        }
        return posed;
    }

    // Index into the recorded phases, set by pauseInBattle() and meaningless before it.
    size_t pausedAt = 0;
};

// A plain function without parameters, so it can be handed to stepUntil() as the condition.
bool inCatchScene() { return dynamic_cast<CatchScene*>(engine::Director::shared().runningScene()) != nullptr; }

}  // namespace

TEST_F(Phases, HandlerOfAPhaseLeftAtOnceRunsOnceAndAWaitingOneEveryFrame) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR));
    // These three phases are left in the frame that handles them, so a second call would mean that
    // a phase was entered again or not left at once.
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
    BattlePausingLayer* overlay = pauseOverlay();
    ASSERT_NE(overlay, nullptr);
    // The backdrop is dimmed but not opaque, 200 out of 255, and the modal's own close button is
    // hidden, which leaves the overlay's buttons as the way out.
    EXPECT_EQ(battleScene()->getDisplayedModalLayer()->getBGColorLayer()->getOpacity(), 200);
    EXPECT_FALSE(battleScene()->getDisplayedModalLayer()->getCloseButton()->isVisible());
    auto* menu = dynamic_cast<BattleMenuLayer*>(overlay->getLayerStack()->at(0));
    ASSERT_NE(menu, nullptr);
    tapOn(menu->getGiveupButton());
    // The confirmation is pushed on top of the menu in the overlay's stack, so it is the last
    // entry while the menu stays at index 0.
    auto* confirm = dynamic_cast<BattleContinueLayer*>(overlay->getLayerStack()->last());
    ASSERT_NE(confirm, nullptr);
    tapOn(confirm->getSurrenderButton());
    // No frame is stepped after the tap, so the modal has to be removed by the tap itself.
    EXPECT_EQ(battleScene()->getDisplayedModalLayer(), nullptr);
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_GAME_OVER, 30));
    std::vector<int> after = sincePause();
    EXPECT_FALSE(contains(after, BattleSystem::PHASE_BATTLE_PAUSE_CANCEL)) << ::testing::PrintToString(after);
    EXPECT_FALSE(contains(after, BattleSystem::PHASE_BATTLE_RUN)) << ::testing::PrintToString(after);
    EXPECT_TRUE(contains(after, BattleSystem::PHASE_GAME_OVER_INIT));
    // The pause holds the time scale at 0. The game over still belongs to the battle, so the scale
    // must return to the normal play speed.
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), BattleSystem::getPlaySpeed(BattleSystem::PLAY_MODE_NORMAL));
}

TEST_F(Phases, LeavingFromThePauseGoesToTheTitleAndPutsThePlaySpeedBack) {
    startBattle(example("one_wave.json"));
    pauseInBattle();
    ASSERT_NE(pauseOverlay(), nullptr);
    // Tag 2 is a callback tag only: the bottom button given it reports a leave.
    pauseOverlay()->getBackButton()->setTag(PAUSING_ACTION_LEAVE);
    tapOn(pauseOverlay()->getBackButton());
    ASSERT_TRUE(stepUntil(inCatchScene, 30));
    std::vector<int> after = sincePause();
    EXPECT_TRUE(contains(after, BattleSystem::PHASE_GOTO_TITLE)) << ::testing::PrintToString(after);
    EXPECT_FALSE(contains(after, BattleSystem::PHASE_BATTLE_PAUSE_CANCEL));
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr);
    // The battle is over here, so the scale goes back to the plain 1.0 and not to a battle play
    // speed.
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), 1.0f);
}

TEST_F(Phases, ResumingCancelsThePauseAndTheBattleGoesOn) {
    startBattle(example("one_wave.json"));
    pauseInBattle();
    ASSERT_NE(pauseOverlay(), nullptr);
    // Scheduler time stands still during the pause, yet stepping still moves the phases on, which
    // is how the resume below can take effect.
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), 0.0f);
    ASSERT_EQ(pauseOverlay()->getBackButton()->getTag(), PAUSING_ACTION_RESUME);
    tapOn(pauseOverlay()->getBackButton());
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_PAUSE_CANCEL, 5));
    // The cancel phase lasts a single frame, after which the fight is running again.
    step();
    EXPECT_EQ(currentPhase(), BattleSystem::PHASE_BATTLE_RUN);
    // Playing on to the clear shows that time really moves again after the pause.
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR));
}

TEST_F(Phases, PauseIsRefusedOutsideTheFightAndWhileAPhaseIsPending) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_STAGE_INFO_RUN));
    EXPECT_FALSE(BattleSystem::existingSystem()->pause());
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_RUN));
    // This only requests the change. The current phase is still BATTLE_RUN, so the refusal below
    // comes from the pending request and not from the phase.
    BattleSystem::existingSystem()->changePhase(BattleSystem::PHASE_BATTLE_IN_ACTION_INIT);
    EXPECT_FALSE(BattleSystem::existingSystem()->pause());
    // One more frame gives a wrongly accepted pause the chance to open its overlay.
    step();
    EXPECT_EQ(battleScene()->getDisplayedModalLayer(), nullptr);
}

TEST_F(Phases, OtherPauseReportsLeaveTheOverlayUp) {
    startBattle(example("one_wave.json"));
    pauseInBattle();
    // None of these values is a resume or a leave. The cast gives the list one element type, since
    // an enum value beside plain integers would keep it from being deduced.
    for (int action : {static_cast<int>(PAUSING_ACTION_BACK), 0, 7}) {
        root()->actionOfPausingLayer(action);
        EXPECT_NE(battleScene()->getDisplayedModalLayer(), nullptr) << action;
        // The phase is checked after a step because a change asked for by the report would only
        // show in the next frame.
        step();
        EXPECT_EQ(currentPhase(), BattleSystem::PHASE_BATTLE_PAUSE_RUN) << action;
    }
}

TEST_F(Phases, PlayerVersusPlayerOpensWithTheUnitsThenTheStartBanner) {
    startBattle(example("pvp.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_TALK_RUN));
    const std::vector<int> road = {5, 69, 70, 71, 72, 17};
    // The search needs the six phases side by side in this order, so an additional phase between
    // two of them fails the test as much as a missing one.
    auto at = std::search(phases.begin(), phases.end(), road.begin(), road.end());
    EXPECT_NE(at, phases.end()) << ::testing::PrintToString(phases);
    EXPECT_FALSE(passed(BattleSystem::PHASE_STAGE_INFO_INIT));
}

// The versus example ends by its time limit, as a clear or a game over by the judgement.
TEST_F(Phases, TimeLimitEndNeitherStopsTheMusicNorPlaysAJingle) {
    startBattle(example("pvp.json"));
    // Either ending is accepted because the judgement decides the winner, and the checks below
    // hold for both.
    ASSERT_TRUE(stepUntil([] {
        int p = currentPhase();
        return p == BattleSystem::PHASE_CLEAR || p == BattleSystem::PHASE_GAME_OVER;
    }));
    EXPECT_TRUE(passed(BattleSystem::PHASE_BATTLE_END_BY_TIME));
    for (const engine::JournalEntry& e : engine::Journal::shared().find("audio", "playEffect")) {
        EXPECT_NE(e.field("path"), "sounds/app/se/stageclear.mp3");
        EXPECT_NE(e.field("path"), "sounds/app/se/lose.mp3");
    }
    // Looks at the whole journal, so the music must not have been stopped at any point of this
    // battle either.
    EXPECT_TRUE(engine::Journal::shared().find("audio", "stopMusic").empty());
}

// A quest wave that ends by its time limit as a clear.
TEST_F(Phases, TimeLimitClearShowsTheOverlayWithoutTheStagesClearSetUp) {
    std::string json = example("one_wave.json");
    const std::string turn = "\"battle_end_turn\": 0,";
    // Has to stop the test here, because replace() throws when it is given npos as its position.
    ASSERT_NE(json.find(turn), std::string::npos);
    // Puts the found text back with two settings after it, giving "battle_end_turn": 0,
    // "battle_end_time": 2, "battle_end_result": 1, in the same object.
    json.replace(json.find(turn), turn.size(), turn + " \"battle_end_time\": 2, \"battle_end_result\": 1,");
    startBattle(json);
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_END_BY_TIME)) << phaseList();
    const size_t stopsBefore = engine::Journal::shared().find("audio", "stopMusic").size();  // the emergency banner's
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR)) << phaseList();
    // The ordinary clear test waits the same 30 frames and does find win poses, so a count of zero
    // after this wait means that they were not started.
    for (int i = 0; i < 30; ++i) step();
    bool overlay = false;
    for (engine::Node* child : root()->getChildren()) overlay |= dynamic_cast<BattleClearLayerForCCB*>(child) != nullptr;
    EXPECT_TRUE(overlay);
    EXPECT_EQ(unitsInClearPose(), 0);
    for (const engine::JournalEntry& e : engine::Journal::shared().find("audio", "playEffect")) {
        EXPECT_NE(e.field("path"), "sounds/app/se/stageclear.mp3");
    }
    // Compared with the count taken at the time limit, since the music was already stopped earlier
    // in this battle for another reason.
    EXPECT_EQ(engine::Journal::shared().find("audio", "stopMusic").size(), stopsBefore);
}

TEST_F(Phases, ClearStopsTheMusicAndPlaysTheJingle) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR));
    // Other effects are played during the battle as well, so a single matching entry is enough.
    bool jingle = false;
    for (const engine::JournalEntry& e : engine::Journal::shared().find("audio", "playEffect")) {
        if (e.field("path") == "sounds/app/se/stageclear.mp3") jingle = true;
    }
    EXPECT_TRUE(jingle);
    EXPECT_FALSE(engine::Journal::shared().find("audio", "stopMusic").empty());
    // The win pose starts some frames after the clear phase begins, so the units are counted only
    // after a wait.
    for (int i = 0; i < 30; ++i) step();
    EXPECT_GT(unitsInClearPose(), 0);
}

TEST_F(Phases, SurrenderOnTheContinueScreenGivesUpAndTheModalIsGone) {
    startBattle(example("weak_party.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CONTINUE_INIT));
    ModalLayer* modal = battleScene()->getDisplayedModalLayer();
    // The modal is already up in the init phase, but the tap waits for PHASE_CONTINUE.
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->getBGColorLayer()->getOpacity(), 200);
    ASSERT_NE(continueScreen(), nullptr);
    EXPECT_FALSE(modal->getCloseButton()->isVisible());
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CONTINUE, 10));
    tapOn(continueScreen()->getSurrenderButton());
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_GAME_OVER, 10));
    EXPECT_EQ(battleScene()->getDisplayedModalLayer(), nullptr);
    // Surrendering here is recorded as giving up, as opposed to merely losing the fight.
    EXPECT_TRUE(BattleSystem::existingSystem()->getDataManager()->getGiveUpFlag());
    EXPECT_FALSE(passed(BattleSystem::PHASE_RESURRECTION_INIT));
}

TEST_F(Phases, GrantedContinuePaysCountsAndRevivesTheParty) {
    // This fixture installs no transport of its own, so the test sets one and scripts the reply
    // before the battle can send its request.
    auto transport = std::make_shared<engine::ScriptedTransport>();
    engine::HttpClient::shared().setTransport(transport);
    transport->on(engine::HttpMethod::Post, ServerBaseUrl::urlForPath("vvv/con"),
                  engine::ScriptedReply::respond(200, base64EncodeText(R"({"error_cd":100000})")));
    startBattle(example("weak_party.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CONTINUE));
    BattleContinueLayer* screen = continueScreen();
    ASSERT_NE(screen, nullptr);
    tapOn(screen->getHealButton());
    // Waits for this timeline by name, so another one that follows it does not hold up the tap on
    // the finish button.
    ASSERT_TRUE(stepUntil([screen] { return engine::TimelinePlayer::of(screen)->runningTimelineName() != "intro_to_heal"; }, 30));
    tapOn(screen->getHealFinishButton());
    ASSERT_TRUE(stepUntil(
        [] {
            // Letting the HTTP worker finish before each check keeps the result from depending on
            // how fast its thread runs, so 120 frames are enough.
            engine::HttpClient::shared().waitIdle();
            return currentPhase() == BattleSystem::PHASE_RESURRECTION_INIT;
        },
        120));
    BattleStageData* stage = BattleSystem::existingSystem()->getDataManager()->getStageData();
    // The stage starts with 300 and pays the price once.
    EXPECT_EQ(stage->getAmount(), 300 - BattleContinueLayer::CONTINUE_PRICE);
    EXPECT_EQ(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), 1);
    EXPECT_EQ(battleScene()->getDisplayedModalLayer(), nullptr);
    // Stepping stopped as soon as phase 61 was reached, so that phase is the last entry. With 40
    // entries it is at index 39, which is why the comparison starts at revivedAt - 1.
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
        // Waiting for a direction that is still playing makes sure that the scene is left with
        // work in progress.
        return s && s->getPhase() == BattleSystem::PHASE_BATTLE_IN_ACTION_RUN && s->getLayerManager()->isPlayingDirections();
    }));
    SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
    // These frames give late callbacks of the old scene time to run. One that created a battle
    // system on demand would show up in the check below.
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
    // Removes the layers without leaving the scene, so the manager is still there to be asked
    // which keys remain.
    root()->removeLayers();
    std::vector<std::string> left = manager->getPlayingDirectionKeys();
    // An empty list would fail too: it would mean that the teardown cleared every key instead of
    // each view reporting its own.
    EXPECT_EQ(left, std::vector<std::string>{"outside"}) << ::testing::PrintToString(left);
}
