#include <gtest/gtest.h>

#include "TutorialTestSupport.h"
#include "battle/BattleLayerManager.h"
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
        build({record(), record(), record(), record()}, {record(), record()});
        scene = runScene();
        root = BattleTutoLayer::createFromCcbi();
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        overlay = root->getTutoInfoLayer();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getParent(), root);
    }
    // The gate of a frame that starts in the phase at the step: whether it paused and
    // whether the step's end began.
    std::pair<bool, bool> gate(int phase, int step) {
        BattleSystem* system = BattleSystem::sharedSystem();
        system->changePhase(BattleSystem::PHASE_BATTLE_RUN);
        engine::TimelinePlayer::of(overlay)->runTimeline("step_0_loop");
        BattleTutoScene::_step = step;
        root->gateBeforeFrame(phase);
        bool paused = system->getRequestedPhase() == BattleSystem::PHASE_TUTO_BATTLE_PAUSE_INIT;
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
    setHP(7, 2);
    EXPECT_FALSE(gate(20, 52).first);
    setHP(7, 1);
    EXPECT_TRUE(gate(20, 52).first);
}

TEST_F(TutorialGating, StepSixtyMovesOnOnceNothingPlays) {
    BattleLayerManager* layers = BattleSystem::sharedSystem()->getLayerManager();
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
    BattleTutoScene::_step = 3;
    root->gateBeforeFrame(BattleSystem::PHASE_BATTLE_RUN);
    EXPECT_EQ(system->getRequestedPhase(), BattleSystem::PHASE_BATTLE_RUN);
}

}  // namespace
