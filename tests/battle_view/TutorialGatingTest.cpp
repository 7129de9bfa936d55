/*
 * Checks how the tutorial root steers the battle around each frame: before the frame step it may
 * pause the battle or start the end of the current script step, and after it the root may ask for
 * the boss's revival. Most tests put the battle system in a known phase, start a loop timeline on
 * the overlay, set the shared static step and call one gate method. The result is then read from
 * the phase requested of the system and from the name of the running timeline. Because the step
 * and the battle system are shared, each case has to set them again before it calls the gate.
 */
#include <gtest/gtest.h>

#include "HudAssets.h"
#include "PresentationAssets.h"
#include "TutorialTestSupport.h"
#include "battle_view/BattlePartyStatusLayer.h"
#include "battle_view/BattleUnitCommandsLayer.h"
#include "battle_view/BattleUnitStatusLayer.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageData.h"
#include "battle_view/BattleTutoInfoLayer.h"
#include "battle_view/BattleTutoLayer.h"
#include "battle_view/BattleTutoScene.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace {

// The packaged tutorial root with its overlay on a running scene, over a battle of four
// units against enemies 7 and 8 (no enemy 9).
class TutorialGating : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        usePackagedAssets({BattleTutoLayer::kCcbiFile, BattleTutoInfoLayer::kFile});
        std::vector<engine::RefDict*> enemies;
        // Enemies are numbered from 7 upwards, so two records give 7 and 8, and a third would be
        // 9.
        for (size_t i = 0; i < enemyCount(); ++i) enemies.push_back(record());
        build({record(), record(), record(), record()}, enemies);
        scene = runScene();
        root = BattleTutoLayer::createFromCcbi();
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        overlay = root->getTutoInfoLayer();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getParent(), root);
    }
    // SetUp calls this on the finished object, so an override in a derived fixture decides how
    // many enemies are built.
    virtual size_t enemyCount() const { return 2; }
    // The gate of a frame that starts in the phase at the step: whether it paused and
    // whether the step's end began.
    std::pair<bool, bool> gate(int phase, int step) {
        BattleSystem* system = BattleSystem::sharedSystem();
        // Asking for the running phase replaces a pause requested by an earlier case, so the
        // result below speaks for this call alone.
        system->changePhase(BattleSystem::PHASE_BATTLE_RUN);
        // A loop's name has no "_end" in it, so finding one afterwards means that the gate started
        // it.
        engine::TimelinePlayer::of(overlay)->runTimeline("step_0_loop");
        BattleTutoScene::_step = step;
        root->gateBeforeFrame(phase);
        // The request is read, not the current phase, because no system update runs in here to
        // carry it out.
        bool paused = system->getRequestedPhase() == BattleSystem::PHASE_TUTO_BATTLE_PAUSE_INIT;
        // Any step's end counts: a step without timelines of its own plays those of step 0, so its
        // end is named "step_0_end".
        bool ended = overlay->runningTimelineName().find("_end") != std::string::npos;
        return {paused, ended};
    }

    engine::Scene* scene = nullptr;
    BattleTutoLayer* root = nullptr;
    BattleTutoInfoLayer* overlay = nullptr;
};

struct GateCase {
    int phase;
    int step;
    bool paused;
    bool ended;
};

TEST_F(TutorialGating, EachPhaseStopsOrEndsOnlyItsSteps) {
    // Pausing and ending are separate results: step 9 in phase 21 ends without a pause, while step
    // 3 in phase 20 does both. The same step in the wrong phase, such as 9 in phase 20 or 3 in
    // phase 21, does neither.
    const GateCase cases[] = {
        {20, 3, true, true},   {20, 56, true, true},  {20, 9, false, false}, {21, 9, false, true},
        {21, 36, false, true}, {21, 3, false, false}, {52, 27, true, true},  {52, 37, true, true},
        {52, 31, false, false}, {20, 18, false, false},  // no enemy 9: never
        {30, 13, false, false},                          // no command step
        {30, 60, false, false},                          // step 60 moves on instead of ending
    };
    for (const GateCase& c : cases) {
        std::pair<bool, bool> got = gate(c.phase, c.step);
        EXPECT_EQ(got.first, c.paused) << "phase " << c.phase << " step " << c.step;
        EXPECT_EQ(got.second, c.ended) << "phase " << c.phase << " step " << c.step;
    }
}

TEST_F(TutorialGating, TheBossAtOneHPStopsStepFiftyTwo) {
    // Enemy 7 is the boss. At 2 HP the battle goes on, and at exactly 1 HP the same gate pauses
    // it.
    setHP(7, 2);
    EXPECT_FALSE(gate(20, 52).first);
    setHP(7, 1);
    EXPECT_TRUE(gate(20, 52).first);
}

TEST_F(TutorialGating, StepSixtyMovesOnOnceNothingPlays) {
    BattleLayerManager* layers = BattleSystem::sharedSystem()->getLayerManager();
    // One key left in the list is enough to hold the step at 60. The second gate sets the step to
    // 60 again, so the 61 can only come from the gate itself.
    layers->addPlayingDirectionKey("ccbi/effects/boss/210015_0.ccbi");
    gate(30, 60);
    EXPECT_EQ(BattleTutoScene::_step, 60);
    layers->resetPlayingDirectionKeys();
    gate(30, 60);
    EXPECT_EQ(BattleTutoScene::_step, 61);
}

TEST_F(TutorialGating, NothingGatesOnceTheTutorialHasEnded) {
    overlay->tutorialBattleEnd();
    BattleSystem* system = BattleSystem::sharedSystem();
    system->changePhase(BattleSystem::PHASE_BATTLE_RUN);
    // Step 3 would pause a running battle, so an unchanged request shows that the ended overlay
    // switched the gate off.
    BattleTutoScene::_step = 3;
    root->gateBeforeFrame(BattleSystem::PHASE_BATTLE_RUN);
    EXPECT_EQ(system->getRequestedPhase(), BattleSystem::PHASE_BATTLE_RUN);
}

// The paused battle at step 12 waits for command 1003 on the second panel, whatever the others show.
TEST_F(TutorialGating, StepTwelveEndsOnlyOnceTheSecondPanelShowsItsCommand) {
    presentation::writeFontsAndBars(env);
    hud::writePictures(env);
    hud::writePack(env);
    for (unsigned n = 1; n <= 4; ++n) unit(n)->setPositionStatus(BattleCharacter::POSITION_STATUS_FIELD);
    BattlePartyStatusLayer* status = BattlePartyStatusLayer::create();
    status->setContentSize(engine::Size(640, 500));
    scene->addChild(status);
    status->updateSetupStage(0);
    PanelsOnly views;
    views.status = status;
    BattleLayerManager* layers = BattleSystem::sharedSystem()->getLayerManager();
    layers->setBattleLayer(&views);
    // Panels are counted from 0 here, so index 1 is the second panel, which the failure message
    // calls panel 2.
    auto select = [&](size_t panel, int tag) {
        status->getStatusLayer(panel)->getCommandsLayer()->setSelectingCommand(tag);
    };
    const std::pair<int, bool> cases[] = {{1001, false}, {1002, false}, {1004, false}, {1003, true}};
    for (const auto& c : cases) {
        // The other panels are put back to 1002 in each case, so only the second panel's tag can
        // change the result.
        for (size_t i = 0; i < 4; ++i) select(i, 1002);
        select(1, c.first);
        EXPECT_EQ(gate(30, 12).second, c.second) << "panel 2 shows " << c.first;
        // Starting the end leaves the step alone; it moves on when the end timeline completes.
        EXPECT_EQ(BattleTutoScene::_step, 12);
    }
    // views is local to this test while the layer manager belongs to the shared system, so it is
    // detached before it goes out of scope.
    layers->setBattleLayer(nullptr);
}

// Phase 12: only the first wave hands its stage information to the script (step 0 ends).
TEST_F(TutorialGating, TheFirstWavesStageInformationEndsStepZero) {
    engine::TimelinePlayer* player = engine::TimelinePlayer::of(overlay);
    player->runTimeline("step_0_loop");
    root->updateStageInfoInit(0.04f);
    EXPECT_EQ(overlay->runningTimelineName(), "step_0_end");
    // With three battles in the stage there is a next one to move to, and the running index goes
    // from 0 to 1.
    data()->getStageData()->setupWithData(dict({{"battle_count", I(3)}}));
    data()->addRunningBattleDataIndexOfNextStage();
    ASSERT_EQ(data()->getRunningBattleDataIndex(), 1);
    // The loop is started again because the first call left "step_0_end" running, which would hide
    // whether the second call did anything.
    player->runTimeline("step_0_loop");
    root->updateStageInfoInit(0.04f);
    EXPECT_EQ(overlay->runningTimelineName(), "step_0_loop");
}

// On a stepped frame the gate runs before the frame step, so the pause is in force within the same frame.
TEST_F(TutorialGating, AFrameInPhaseTwentyAtStepThreePausesAtOnce) {
    BattleSystem* system = BattleSystem::sharedSystem();
    system->changePhase(BattleSystem::PHASE_BATTLE_RUN);
    // changePhase only files a request; the update makes it the current phase, which the next line
    // depends on.
    system->updateSystem(0.0f);
    ASSERT_EQ(system->getPhase(), BattleSystem::PHASE_BATTLE_RUN);
    engine::TimelinePlayer::of(overlay)->runTimeline("step_0_loop");
    BattleTutoScene::_step = 3;
    root->setRunning(true);
    root->update(1.0f / 30);
    // The current phase is checked here, not the request: a single update has both asked for the
    // pause and entered it. The second update then moves from its init phase to its run phase.
    EXPECT_EQ(system->getPhase(), BattleSystem::PHASE_TUTO_BATTLE_PAUSE_INIT);
    EXPECT_NE(overlay->runningTimelineName().find("_end"), std::string::npos);
    root->update(1.0f / 30);
    EXPECT_EQ(system->getPhase(), BattleSystem::PHASE_TUTO_BATTLE_PAUSE_RUN);
    EXPECT_EQ(BattleTutoScene::_step, 3);  // its end still runs
}

// Phase 44 at step 55, after the frame step: the boss is revived only once the last wave's
// enemies are all down.
TEST_F(TutorialGating, TheLastWaveWonAtStepFiftyFiveAsksForTheRevival) {
    struct AfterCase {
        int phase;
        int step;
        bool enemiesDown;
        int waves;
        bool revives;
    };
    // The first row meets every condition, and each other row breaks one of them: enemies still
    // standing, two more waves to come, step 54 or phase 20.
    const AfterCase cases[] = {
        {44, 55, true, 1, true},  {44, 55, false, 1, false}, {44, 55, true, 3, false},
        {44, 54, true, 1, false}, {20, 55, true, 1, false},
    };
    BattleSystem* system = BattleSystem::sharedSystem();
    for (const AfterCase& c : cases) {
        data()->getStageData()->setupWithData(dict({{"battle_count", I(c.waves)}}));
        for (unsigned n : {7u, 8u}) setHP(n, c.enemiesDown ? 0 : 10);
        // This also clears a revival requested by the row before, which would otherwise pass for a
        // result of this one.
        system->changePhase(BattleSystem::PHASE_BATTLE_END);
        engine::TimelinePlayer::of(overlay)->runTimeline("step_0_loop");
        BattleTutoScene::_step = c.step;
        root->gateAfterFrame(c.phase);
        bool revives = system->getRequestedPhase() == BattleSystem::PHASE_RESURRECTION_INIT;
        bool ended = overlay->runningTimelineName().find("_end") != std::string::npos;
        EXPECT_EQ(revives, c.revives) << "phase " << c.phase << " step " << c.step << " waves " << c.waves;
        EXPECT_EQ(ended, c.revives) << "phase " << c.phase << " step " << c.step << " waves " << c.waves;
    }
}

TEST_F(TutorialGating, TheRevivalDisplayWaitsForItsDirectionsThenStartsTheBattle) {
    BattleSystem* system = BattleSystem::sharedSystem();
    BattleLayerManager* layers = system->getLayerManager();
    system->changePhase(BattleSystem::PHASE_RESURRECTION);
    // The key's text does not matter; as long as one is listed, the revival display keeps its
    // phase.
    layers->addPlayingDirectionKey("revival");
    root->updateResurrection(0.04f);
    EXPECT_EQ(system->getRequestedPhase(), BattleSystem::PHASE_RESURRECTION);
    layers->resetPlayingDirectionKeys();
    root->updateResurrection(0.04f);
    EXPECT_EQ(system->getRequestedPhase(), BattleSystem::PHASE_BATTLE_START_INIT);
}

// With enemy 9 in the wave: step 18 stops the battle only once its wait is above 200.
class TutorialGatingWithEnemyNine : public TutorialGating {
protected:
    size_t enemyCount() const override { return 3; }
};

TEST_F(TutorialGatingWithEnemyNine, StepEighteenWaitsForEnemyNinesWaitAbove200) {
    // The limit is strict: a wait of exactly 200 does not stop the battle, while 200.5 does.
    const std::pair<float, bool> cases[] = {{0.0f, false}, {200.0f, false}, {200.5f, true}, {300.0f, true}};
    for (const auto& c : cases) {
        data()->getCharacterByNumber(9)->setWait(c.first);
        std::pair<bool, bool> got = gate(20, 18);
        EXPECT_EQ(got.first, c.second) << "wait " << c.first;
        EXPECT_EQ(got.second, c.second) << "wait " << c.first;
    }
}

}  // namespace
