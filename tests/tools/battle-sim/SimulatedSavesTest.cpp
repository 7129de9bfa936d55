#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "BattleSimulator.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

namespace {

std::string example(const std::string& name) {
    return engine::Fixtures::readFile(std::string(BATTLESIM_EXAMPLES_DIR) + "/" + name);
}

class SimulatedSaves : public EngineTest {};

TEST_F(SimulatedSaves, AResultThatCannotBeStoredIsNotReportedAsDecided) {
    BattleSimulator::Options options;
    options.seed = 7;
    BattleSimulator sim(options);
    ASSERT_TRUE(sim.load(example("one_wave.json")));
    ASSERT_EQ(::mkdir((sim.dataDirectory() + "post.plist").c_str(), 0700), 0);
    BattleSimulator::Outcome o = sim.run();
    EXPECT_EQ(o.outcome, "unfinished");
    EXPECT_EQ(sim.phase(), BattleSystem::PHASE_GOTO_TITLE);
    EXPECT_TRUE(BattleSystem::sharedSystem()->getDataManager()->isSaveData()) << "the battle can be resumed";
}

}  // namespace
