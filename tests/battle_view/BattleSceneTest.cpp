#include <gtest/gtest.h>

#include <algorithm>

#include "BattleSceneSupport.h"
#include "engine/gfx/Sprite.h"
#include "engine/sched/Scheduler.h"

using namespace battlescene;

namespace {

class BattleSceneFrames : public BattleSceneTest {};

class WholeBattle : public BattleSceneTest {};

}  // namespace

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

TEST_F(BattleSceneFrames, LeavingPutsThePlaySpeedBackAndDestroysOnlyItsOwnSystem) {
    startBattle(example("one_wave.json"));
    step();
    unsigned made = battleScene()->getBattleGeneration();
    EXPECT_EQ(BattleSystem::currentGeneration(), made);
    engine::Scheduler::shared().setTimeScale(0.0f);
    SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
    step();
    EXPECT_EQ(BattleSystem::existingSystem(), nullptr);
    EXPECT_FLOAT_EQ(engine::Scheduler::shared().timeScale(), 1.0f);
}

TEST_F(WholeBattle, OneWavePlaysFromTheLoadingPhasesToTheClear) {
    startBattle(example("one_wave.json"));
    ASSERT_TRUE(stepUntilPhase(BattleSystem::PHASE_CLEAR));
    // The opening of the wave in order, then the fight, the decision and the clear.
    const std::vector<int> opening = {0, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_GE(phases.size(), opening.size());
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
