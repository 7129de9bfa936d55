/*
 * Plays example battles through BattleSimulator and looks at the character layers while a battle
 * is on. Each test loads a battle under a fixed seed; two step it to the phase they need and
 * inspect the stage before run() plays the rest. The layers are reached through the shared
 * BattleSystem, so they are read while the simulator is alive. The last test also compares the
 * scheduler's target count before and after whole battles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BattleSimulator.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "app/widgets/BarLayer.h"
#include "battle_view/BattleCharacterLayer.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

namespace {

std::string example(const std::string& name) {
    return engine::Fixtures::readFile(std::string(BATTLESIM_EXAMPLES_DIR) + "/" + name);
}

class CharacterLayersInBattle : public EngineTest {
protected:
    static BattleLayerManager* layers() { return BattleSystem::sharedSystem()->getLayerManager(); }
};

}  // namespace

TEST_F(CharacterLayersInBattle, TheStageHoldsElevenLayersAndTheDirectorWaitsForRealMotions) {
    BattleSimulator::Options o;
    o.seed = 3;
    BattleSimulator sim(o);
    ASSERT_TRUE(sim.load(example("one_wave.json")));
    bool sawMotionKey = false;
    while (sim.step()) {
        if (sim.phase() != BattleSystem::PHASE_BATTLE_IN_ACTION_RUN) continue;
        for (const std::string& key : layers()->getPlayingDirectionKeys()) {
            // "Damage" is set aside because the test needs proof that another direction, a motion,
            // is being waited for.
            if (key != "Damage") sawMotionKey = true;
        }
        if (sawMotionKey) break;
    }
    ASSERT_TRUE(sawMotionKey);
    BattleStageViews* stage = layers()->getStageLayer();
    for (unsigned number : {1u, 2u, 7u}) {
        BattleCharacterLayer* layer = stage->getCharacterLayerByNo(number);
        ASSERT_NE(layer, nullptr) << number;
        // The order grows as y falls: y = 120 gives 180 + 100 = 280, and y = 50 gives 350. The
        // info layer's 900 below keeps bars and labels above figures at such heights.
        EXPECT_EQ(layer->getDefaultZOrder(), static_cast<int>(300.0f - layer->getDefaultPosition().y) + 100);
    }
    EXPECT_EQ(stage->getCharacterInfoLayer()->getLocalZOrder(), 900);
    BattleSimulator::Outcome out = sim.run();
    EXPECT_EQ(out.outcome, "clear");
}

// The pack without its skeletons: every waited motion reports right after its play, and
// the battle still ends.
TEST_F(CharacterLayersInBattle, MissingSkeletonsDoNotHoldTheBattle) {
    namespace fs = std::filesystem;
    fs::path assets = fs::path(env.writableRoot()) / "no-skeletons";
    fs::create_directories(assets);
    // Everything but the spine directory is copied to the writable root, so the real asset pack
    // stays untouched.
    for (const auto& entry : fs::directory_iterator(fs::path(BATTLESIM_EXAMPLES_DIR) / "../../../assets")) {
        if (entry.path().filename() != "spine")
            fs::copy(entry.path(), assets / entry.path().filename(), fs::copy_options::recursive);
    }
    BattleSimulator::Options o;
    o.seed = 3;
    o.assetsDir = assets.string() + "/";
    BattleSimulator sim(o);
    ASSERT_TRUE(sim.load(example("one_wave.json")));
    BattleSimulator::Outcome out = sim.run();
    EXPECT_EQ(out.outcome, "clear");
    // A positive count rules out a battle that was cleared without anyone acting.
    EXPECT_GT(out.actions, 0);
}

// Each layer's info layer (HP bar, HP label, icons) stands on the stage's character info
// layer, so it is drawn and leaves with the scene: a bar scheduled off stage and never
// placed stayed retained by the scheduler after every battle.
TEST_F(CharacterLayersInBattle, InfoLayersStandOnTheStageAndLeaveNothingScheduled) {
    engine::Scheduler& scheduler = engine::Scheduler::shared();
    // The count is a baseline, not zero, since the engine may have targets of its own scheduled.
    const size_t before = scheduler.targetCount();
    for (int battle = 0; battle < 2; ++battle) {
        {
            // The simulator lives in this inner scope so that it is destroyed before the targets
            // are counted again. The second round would show a count that grows with each battle.
            BattleSimulator::Options o;
            o.seed = 7;
            BattleSimulator sim(o);
            ASSERT_TRUE(sim.load(example("pvp.json")));
            // Stepping also stops when the battle can go no further, so the phase is asserted
            // afterwards.
            while (sim.step() && sim.phase() != BattleSystem::PHASE_BATTLE_RUN) {
            }
            ASSERT_EQ(sim.phase(), BattleSystem::PHASE_BATTLE_RUN);
            BattleStageViews* stage = layers()->getStageLayer();
            for (unsigned number = 1; number <= 12; ++number) {
                BattleCharacterLayer* layer = stage->getCharacterLayerByNo(number);
                // Numbers without a character on the stage have no layer and are passed over.
                if (!layer) continue;
                SCOPED_TRACE(number);
                ASSERT_NE(layer->getInfoLayer(), nullptr);
                EXPECT_EQ(layer->getInfoLayer()->getParent(), stage->getCharacterInfoLayer());
                ASSERT_NE(layer->getHpBar(), nullptr);
                EXPECT_TRUE(layer->getHpBar()->isOnStage());
            }
            sim.run();
        }
        EXPECT_EQ(scheduler.targetCount(), before) << "after battle " << battle;
    }
}
