/*
 * Runs the battle scene over the example battles and checks when its parts appear, which phases
 * they pass through and what is left once the scene is gone. startBattle stores the data and
 * requests the scene, step records the phase in force after each frame, and the tests search that
 * record or look at the layers at a chosen phase. One fixture covers the first frames and the
 * leaving of the scene. The other plays battles through, with a helper that taps the overlays and
 * surrenders where a player would.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleSceneSupport.h"
#include "app/framework/ModalLayer.h"
#include "app/server/PostData.h"
#include "battle_view/BattleAfterEffectLayer.h"
#include "battle_view/BattleDataSettingLayer.h"
#include "battle_view/BattleStageWinLayer.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/gfx/FrameCache.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/text/FontCache.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/ColorLayer.h"
#include "engine/ui/Button.h"
#include "result/BattleClearLayerForCCB.h"
#include "result/BattleContinueLayer.h"
#include "result/BattleGameOverLayerForCCB.h"
#include "engine/sched/Scheduler.h"

using namespace battlescene;

namespace {

class BattleSceneFrames : public BattleSceneTest {};

class WholeBattle : public BattleSceneTest {
protected:
    // Taps the screen centre once a second of game time while an end overlay is up, as a
    // player does, until the battle has left its scene.
    bool playToTheWebHub(int maxFrames = 30000) {
        // Lives outside the condition and is caught by reference, so the count carries on from one
        // frame to the next.
        int sinceTap = 0;
        return stepUntil(
            [&] {
                // Has to come first: once the catch scene runs, there is neither a root nor a
                // battle scene. The null checks below also cover the first call, which comes
                // before any frame has been stepped.
                if (dynamic_cast<CatchScene*>(engine::Director::shared().runningScene())) return true;
                BattleLayer* layer = root();
                bool overlay = false;
                if (layer) {
                    for (engine::Node* child : layer->getChildren()) {
                        if (dynamic_cast<BattleClearLayerForCCB*>(child) || dynamic_cast<BattleGameOverLayerForCCB*>(child)) {
                            overlay = true;
                        }
                    }
                }
                ModalLayer* modal = battleScene() ? battleScene()->getDisplayedModalLayer() : nullptr;
                // The after effect is shown in the scene's modal and not as a child of the root,
                // so it needs its own search.
                if (modal) {
                    for (engine::Node* child : modal->getContentsNode()->getChildren()) {
                        if (dynamic_cast<BattleAfterEffectLayer*>(child)) overlay = true;
                    }
                }
                // The continue screen of a lost battle: the player surrenders.
                if (modal) {
                    for (engine::Node* child : modal->getContentsNode()->getChildren()) {
                        auto* screen = dynamic_cast<BattleContinueLayer*>(child);
                        // The screen is ignored outside the continue phase, so no tap reaches its
                        // button before the battle waits for an answer or after it has been given.
                        if (!screen || currentPhase() != BattleSystem::PHASE_CONTINUE) continue;
                        engine::Button* surrender = screen->getSurrenderButton();
                        const engine::Size size = surrender->getContentSize();
                        // The centre is worked out in the button's own coordinates and then turned
                        // into world coordinates for the dispatcher. A button of 200 by 80 is
                        // tapped at its local point (100, 40), wherever its parents place it.
                        engine::TouchDispatcher::shared().tap(
                            surrender->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
                        // Leaves at once, because the tap may have changed the modal whose
                        // children are being walked. The overlay count is not touched on such a
                        // frame.
                        return false;
                    }
                }
                // The count rises only while an overlay is up, because the right side is not
                // evaluated otherwise. At 30 frames a second the thirtieth such frame completes
                // one second, and the reset gives the next overlay a full second of its own.
                if (overlay && ++sinceTap >= 30) {
                    sinceTap = 0;
                    engine::TouchDispatcher::shared().tap(engine::Vec2(320, 480));
                }
                return false;
            },
            maxFrames);
    }
};

}  // namespace

// Pins the start-up order frame by frame. After the first frame the root exists but is not
// running, and the initial phase is merely requested; after the second the root runs; the third
// frame makes the requested phase the current one.
TEST_F(BattleSceneFrames, RootComesOnTheFirstFrameAndTheModelStepsFromTheThird) {
    startBattle(example("one_wave.json"));
    step();
    ASSERT_NE(battleScene(), nullptr);
    BattleLayer* layer = root();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isRunning());
    EXPECT_EQ(currentPhase(), BattleSystem::PHASE_INVALID);
    EXPECT_EQ(BattleSystem::existingSystem()->getRequestedPhase(), BattleSystem::PHASE_BATTLE_INIT);
    // The background stays beneath the root.
    const engine::RefArray* stack = battleScene()->getContentsLayerStack();
    ASSERT_EQ(stack->count(), 2u);
    EXPECT_EQ(stack->last(), layer);
    step();
    EXPECT_TRUE(layer->isRunning());
    EXPECT_EQ(currentPhase(), BattleSystem::PHASE_INVALID);
    step();
    EXPECT_EQ(currentPhase(), BattleSystem::PHASE_BATTLE_INIT);
}

// Leaves a battle with the time scale at 0, as if it were paused. The scene change must still go
// through, and the scale must be back at 1, or the next scene would stand still.
TEST_F(BattleSceneFrames, LeavingPutsThePlaySpeedBackAndDestroysOnlyItsOwnSystem) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_RUN));
    // Makes the later zero meaningful: textures were loaded, so the scene had something to free.
    EXPECT_GT(engine::TextureCache::shared().count(), 0u);
    // The scene remembers the generation of the system it was made with, and here that is still
    // the current one.
    unsigned made = battleScene()->getBattleGeneration();
    EXPECT_EQ(BattleSystem::currentGeneration(), made);
    engine::Scheduler::shared().setTimeScale(0.0f);
    SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
    step();
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr);
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), 1.0f);
    // Nothing of the battle's pictures and fonts is left for the next scene.
    EXPECT_EQ(engine::TextureCache::shared().count(), 0u);
    EXPECT_EQ(engine::FrameCache::shared().count(), 0u);
    EXPECT_EQ(engine::FontCache::shared().count(), 0u);
}

TEST_F(BattleSceneFrames, LeavingAFastBattlePutsThePlaySpeedBack) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_RUN));
    ASSERT_TRUE(BattleSystem::existingSystem()->playOnFast());
    // The faster speed is looked for in the scheduler after one more frame. Without the check that
    // follows, the test could pass with a speed that had never changed.
    step();
    ASSERT_GT(engine::Scheduler::shared().timeScale(), 1.0f);
    SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
    step();
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr);
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), 1.0f);
}

// Replaces the battle system behind the running scene's back. The scene still holds the old
// generation, so on leaving it must take the new system for someone else's and let it live.
TEST_F(BattleSceneFrames, LeavingSparesABattleSystemMadeAfterIts) {
    startBattle(example("one_wave.json"));
    step();
    // New battle data arrived meanwhile: its system is not the scene's.
    BattleSystem::Destroy();
    unsigned fresh = BattleSystem::sharedSystem()->getGeneration();
    EXPECT_NE(fresh, battleScene()->getBattleGeneration());
    SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
    step();
    ASSERT_NE(BattleSystem::existingSystem(), nullptr);
    EXPECT_EQ(BattleSystem::existingSystem()->getGeneration(), fresh);
}

// Follows a won battle of a single wave by its phase numbers. A phase counts only if it is in
// force when a frame ends, as that is when step records it.
TEST_F(WholeBattle, OneWavePlaysFromTheLoadingPhasesToTheClear) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR));
    // The opening of the wave in order, then the fight, the decision and the clear.
    const std::vector<int> opening = {0, 1, 2, 3, 4, 5, 6, 7};
    // The comparison below reads eight entries of the record, so a shorter record has to stop the
    // test first.
    ASSERT_GE(phases.size(), opening.size());
    // The opening must match from the very first entry with nothing in between. The phases after
    // it are looked up one by one, which proves that they occurred but not in which order.
    EXPECT_TRUE(std::equal(opening.begin(), opening.end(), phases.begin())) << ::testing::PrintToString(phases);
    for (int phase : {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 32, 43, 44, 53}) {
        EXPECT_TRUE(passed(phase)) << phase;
    }
    EXPECT_FALSE(passed(BattleSystem::PHASE_GAME_OVER_INIT));
    BattleLayer* layer = root();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->getStageLayer(), nullptr);
    EXPECT_NE(layer->getATLayer(), nullptr);
    EXPECT_NE(layer->getPartyStatusLayer(), nullptr);
}

// The loading screen borrows the scene's modal. The modal's background has to be fully
// transparent, and its close button absent or hidden, so that the player sees just the loading
// screen and cannot dismiss it. Both are gone by the time the stage is set up.
TEST_F(WholeBattle, LoadingScreenShowsInAClearModalUntilTheStageIsSetUp) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_BATTLE_INIT_START));
    ModalLayer* modal = battleScene()->getDisplayedModalLayer();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->getBGColorLayer()->getOpacity(), 0);
    EXPECT_FALSE(modal->getCloseButton() && modal->getCloseButton()->isVisible());
    BattleDataSettingLayer* loading = root()->getDataSettingLayer();
    ASSERT_NE(loading, nullptr);
    ASSERT_FALSE(modal->getContentsNode()->getChildren().empty());
    EXPECT_EQ(modal->getContentsNode()->getChildren().front(), loading);
    EXPECT_EQ(loading->getPathIndex(), 0) << "one step before the start fade";
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_SETUP_STAGE));
    EXPECT_EQ(battleScene()->getDisplayedModalLayer(), nullptr);
    EXPECT_EQ(root()->getDataSettingLayer(), nullptr);
}

// Looks at the overlay before any tap: there must be one, at the result's z order. The stored
// result is read after the battle system has been destroyed, which shows that it does not depend
// on the system.
TEST_F(WholeBattle, ClearOverlayTapLeavesForTheWebHubWithTheResult) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR));
    int overlays = 0;
    for (engine::Node* child : root()->getChildren()) {
        if (dynamic_cast<BattleClearLayerForCCB*>(child)) {
            ++overlays;
            EXPECT_EQ(child->getLocalZOrder(), BattleLayer::kResultZOrder);
        }
    }
    EXPECT_EQ(overlays, 1);
    ASSERT_TRUE(playToTheWebHub());
    EXPECT_TRUE(passed(BattleSystem::PHASE_GOTO_WEB));
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr);
    EXPECT_EQ(postValue("result"), "1");
}

TEST_F(WholeBattle, StageWithAnAfterEffectShowsItAfterTheClearTap) {
    std::string json = example("one_wave.json");
    const std::string none = "\"battle_after_effect_id\": 0";
    ASSERT_NE(json.find(none), std::string::npos);
    // Switches the effect on in a copy of the example; the assertion before it guards against an
    // example that no longer holds the text.
    json.replace(json.find(none), none.size(), "\"battle_after_effect_id\": 1");
    startBattle(json);
    bool shown = false;
    // The effect comes and goes inside playToTheWebHub, so it is inspected from the frame hook. A
    // failed ASSERT in here ends the hook and not the test, and the hook has to return void for it
    // to compile.
    onFrame = [&] {
        if (shown || currentPhase() != BattleSystem::PHASE_BATTLE_AFTER_EFFECT_RUN) return;
        // Set before the checks, so they run on the first frame of the phase and are not repeated
        // on the frames after it.
        shown = true;
        ModalLayer* modal = battleScene()->getDisplayedModalLayer();
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->getBGColorLayer()->getOpacity(), 0);
        EXPECT_FALSE(modal->getCloseButton() && modal->getCloseButton()->isVisible());
        ASSERT_FALSE(modal->getContentsNode()->getChildren().empty());
        auto* effect = dynamic_cast<BattleAfterEffectLayer*>(modal->getContentsNode()->getChildren().front());
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->getContentSize().width, modal->getContentSize().width);
        EXPECT_FLOAT_EQ(effect->getContentSize().height, modal->getContentSize().height);
        EXPECT_FLOAT_EQ(effect->getPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(effect->getPosition().y, 0.0f);
        for (engine::Node* child : root()->getChildren()) {
            EXPECT_EQ(dynamic_cast<BattleClearLayerForCCB*>(child), nullptr) << "the clear went on its tap";
        }
    };
    ASSERT_TRUE(playToTheWebHub());
    EXPECT_TRUE(shown);
    const std::vector<int> end = {53, 54, 63, 64, 67};
    // Searches for the five phases as an unbroken run. Another phase recorded between 54 and 63
    // would make this fail, which separate lookups would not notice.
    EXPECT_NE(std::search(phases.begin(), phases.end(), end.begin(), end.end()), phases.end()) << phaseList();
    EXPECT_EQ(postValue("result"), "1");
}

// The party is too weak to win, so the helper meets the continue screen and presses surrender. The
// resurrection must not begin after that, and the stored result is 9 where a won battle stores 1.
TEST_F(WholeBattle, DefeatGivesUpAtTheContinueAndTheGameOverTapLeaves) {
    startBattle(example("weak_party.json"));
    ASSERT_TRUE(playToTheWebHub());
    for (int phase : {55, 56, 57, 58, 67}) EXPECT_TRUE(passed(phase)) << phase;
    EXPECT_FALSE(passed(BattleSystem::PHASE_RESURRECTION_INIT));
    EXPECT_EQ(postValue("result"), "9");
    EXPECT_EQ(postValue("my_hp_rest"), "MA==");  // "0"
}

TEST_F(WholeBattle, TalksRunBeforeTheFightAndGoAfterwards) {
    startBattle(example("weak_party.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_TALK_RUN));
    // Keeps the talk layer alive once the root has dropped it; without the reference the parent
    // check at the end would read a freed object.
    engine::RefPtr<BattleTalkLayer> talk(root()->getTalkLayer());
    ASSERT_NE(talk.get(), nullptr);
    EXPECT_EQ(talk->getParent(), root());
    EXPECT_EQ(talk->getLocalZOrder(), BattleLayer::kTalkZOrder);
    int talkFrames = 0;
    ASSERT_TRUE(stepUntil([&] {
        // Counts calls of the condition, the first of which comes before any step. More than 120
        // calls therefore mean at least 120 frames, which is 4 seconds at 30 frames a second.
        ++talkFrames;
        return currentPhase() == BattleSystem::PHASE_BATTLE_START_INIT;
    }));
    // Two one-row texts of 3 s of battle time each, at the normal play speed.
    EXPECT_GT(talkFrames, 120);
    EXPECT_EQ(root()->getTalkLayer(), nullptr);
    EXPECT_EQ(talk->getParent(), nullptr);
}

// Watches the passage from one wave to the next. The win layer is present only for a while in
// between, so the hook notes that it was seen, and the end of the test checks that it has gone.
TEST_F(WholeBattle, LaterWavesWinTheirWaveAndOpenWithTheUnitsOnStage) {
    startBattle(example("three_waves.json"));
    bool sawWinLayer = false;
    onFrame = [&] {
        BattleLayer* layer = root();
        if (layer && dynamic_cast<BattleStageWinLayer*>(layer->getChildByTag(BattleLayer::kStageWinTag))) {
            sawWinLayer = true;
        }
    };
    // In the first wave phase 5 is followed by 6 and 7. Here 12 comes straight after 5, which is
    // how a later wave opens when the units are already on stage.
    const std::vector<int> nextWave = {50, 51, 52, 5, 12};
    // The first wave has to be fought to its end before this run can appear, so the limit is twice
    // the default.
    ASSERT_TRUE(stepUntil(
        [&] { return std::search(phases.begin(), phases.end(), nextWave.begin(), nextWave.end()) != phases.end(); },
        40000))
        << phaseList();
    EXPECT_TRUE(sawWinLayer);
    EXPECT_EQ(root()->getChildByTag(BattleLayer::kStageWinTag), nullptr);
}

// The battle must stay in the win phase until the layer's animation is over, and the layer must
// then be off the root.
TEST_F(WholeBattle, WaveWinWaitsOnTheRootForItsAnimation) {
    startBattle(example("three_waves.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_STAGE_WIN_RUN, 40000)) << phaseList();
    auto* win = dynamic_cast<BattleStageWinLayer*>(root()->getChildByTag(BattleLayer::kStageWinTag));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getLocalZOrder(), BattleLayer::kStageWinZOrder);
    EXPECT_FLOAT_EQ(win->getPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(win->getPosition().y, 0.0f);
    // Taken while the layer is still on the root, so that win can be read after its removal.
    engine::RefPtr<BattleStageWinLayer> held(win);
    int waited = 0;
    ASSERT_TRUE(stepUntil([&] {
        if (currentPhase() != BattleSystem::PHASE_STAGE_WIN_RUN) return true;
        // Counts the checks that find the phase still in force. More than 30 of them mean that the
        // wait lasted longer than one second.
        ++waited;
        return false;
    }));
    // The placeholder's 1.5 s timeline at the normal play speed.
    EXPECT_GT(waited, 30);
    EXPECT_EQ(currentPhase(), BattleSystem::PHASE_NEXT_STAGE);
    EXPECT_EQ(win->getParent(), nullptr);
    // With no delegate left, the animation manager has nobody to call back after the layer has
    // been taken off.
    EXPECT_EQ(win->getCcbAnimationManager()->delegate(), nullptr);
}
