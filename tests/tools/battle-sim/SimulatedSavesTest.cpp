/*
 * Runs a simulated battle whose result cannot be written and checks that it is reported as
 * unfinished, with its save kept. A folder occupying the path of post.plist makes the store fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleSimulator.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "engine/platform/Files.h"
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
    // The data folder is held in memory: the file layer makes the folder in the way.
    ASSERT_EQ(engine::Files::shared().makeFolderAt(sim.dataDirectory() + "post.plist", 0700), 0);
    BattleSimulator::Outcome o = sim.run();
    EXPECT_EQ(o.outcome, "unfinished");
    // Besides the reported outcome, the battle itself must have turned to the title phase, with
    // save data still there to resume from.
    EXPECT_EQ(sim.phase(), BattleSystem::PHASE_GOTO_TITLE);
    EXPECT_TRUE(BattleSystem::sharedSystem()->getDataManager()->isSaveData()) << "the battle can be resumed";
}

}  // namespace
