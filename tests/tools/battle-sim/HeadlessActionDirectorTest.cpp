/*
 * Steps a simulated battle to the phase where actions run, then drives its action director by hand
 * to check when a queued action counts as completed and which phase is requested next. The fixture
 * empties the action queue, so a test sees only the action it queues itself. Tests call
 * executeAction first and then update for as many frames as the completion needs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "BattleSimulator.h"
#include "HeadlessActionDirector.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

namespace {

class HeadlessDirector : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sim.reset(new BattleSimulator(BattleSimulator::Options{}));
        ASSERT_TRUE(sim->load(engine::Fixtures::readFile(std::string(BATTLESIM_EXAMPLES_DIR) + "/one_wave.json")));
        // Stops as soon as the run phase is reached; step() returning false also ends the loop, so
        // a battle that finishes early cannot hang the set-up.
        while (sim->step() && sim->phase() != BattleSystem::PHASE_BATTLE_RUN) {
        }
        system = BattleSystem::sharedSystem();
        director = static_cast<HeadlessActionDirector*>(system->getActionDirector());
        data = system->getDataManager();
        data->resetActionQueue();
    }
    void TearDown() override {
        // The simulation goes before the base fixture is torn down, and the raw pointers below
        // must not be used after this.
        sim.reset();
        EngineTest::TearDown();
    }
    // Enqueues the action before its results are worked out for the current action. The executable
    // flag is set last, so the value the test asks for is the one the director meets.
    BattleActionData* queue(unsigned executor, bool executable) {
        BattleActionData* action = BattleActionData::create();
        action->setActionCharaNumber(executor);
        data->getActionQueue()->enqueue(action);
        data->resultingInCurrentAction();
        action->setExecutable(executable);
        return action;
    }

    // Declared first and so destroyed last, after the other members.
    engine::PoolScope pool;
    std::unique_ptr<BattleSimulator> sim;
    BattleSystem* system = nullptr;
    HeadlessActionDirector* director = nullptr;
    BattleDataManager* data = nullptr;
};

TEST_F(HeadlessDirector, EmptyQueueStartsNothing) { EXPECT_FALSE(director->executeAction()); }

// False here means nothing is left to play over later frames, not that the action was skipped: the
// completion is already counted.
TEST_F(HeadlessDirector, ActionWithoutAilmentThatCannotActCompletesAtOnce) {
    queue(1, false);
    EXPECT_FALSE(director->executeAction());
    EXPECT_EQ(director->completedActions(), 1);
    EXPECT_EQ(system->getRequestedPhase(), BattleSystem::PHASE_BATTLE_FINISH_ACTION);
}

TEST_F(HeadlessDirector, PetrifiedExecutorCompletesOnTheFollowingFrames) {
    BattleAbnormalEffect* stone = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_PETRIFY);
    stone->setEffectiveTurn(3);
    data->getCharacterByNumber(1)->addAbnormalEffect(stone);
    queue(1, false);
    EXPECT_TRUE(director->executeAction());
    EXPECT_EQ(director->completedActions(), 0);
    director->update(0.0f);  // to the completion
    director->update(0.0f);
    EXPECT_EQ(director->completedActions(), 1);
    EXPECT_EQ(system->getRequestedPhase(), BattleSystem::PHASE_BATTLE_FINISH_ACTION);
}

TEST_F(HeadlessDirector, CommandResultsLandBeforeTheActionEndsAndAForcedOneEndsInItsOwnPhase) {
    BattleActionData* action = queue(1, true);
    action->setForcing(true);
    engine::RefArray* results = action->getResults(0);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->count(), 1u);  // unit 1's single-target slash
    auto* result = results->atAs<BattleActionResultData>(0);
    BattleCharacter* target = data->getCharacterByNumber(result->getTargetNumber());
    ASSERT_NE(target, nullptr);
    int hp = target->getHP();
    int dealt = result->getTotalDamageOfTarget();
    ASSERT_GT(dealt, 0);
    // The blow must leave the target alive, so that the exact check hp - dealt below holds.
    ASSERT_LT(dealt, hp);
    ASSERT_TRUE(director->executeAction());
    EXPECT_EQ(target->getHP(), hp);  // nothing lands before the command plays
    // The bound of 40 frames turns a command that never completes into a failed expectation
    // instead of an endless loop.
    for (int i = 0; i < 40 && director->completedActions() == 0; ++i) director->update(0.0f);
    EXPECT_EQ(director->completedActions(), 1);
    EXPECT_EQ(target->getHP(), hp - dealt);
    EXPECT_EQ(action->getActionStatus()[0], BattleActionData::ACTION_STATUS_EXECUTED);
    EXPECT_EQ(system->getRequestedPhase(), BattleSystem::PHASE_FORCE_ACTION_FINISH);
}

}  // namespace
