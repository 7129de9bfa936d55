#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BattleSimulator.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCharacterLayer.h"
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
            if (key != "Damage") sawMotionKey = true;
        }
        if (sawMotionKey) break;
    }
    ASSERT_TRUE(sawMotionKey);
    BattleStageViews* stage = layers()->getStageLayer();
    for (unsigned number : {1u, 2u, 7u}) {
        BattleCharacterLayer* layer = stage->getCharacterLayerByNo(number);
        ASSERT_NE(layer, nullptr) << number;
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
    EXPECT_GT(out.actions, 0);
}
