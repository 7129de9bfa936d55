#include <gtest/gtest.h>

#include <string>

#include "BattleSimulator.h"
#include "app/data/DebugSwitches.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

namespace {

std::string playThreeWaves() {
    BattleSimulator::Options options;
    options.seed = 11;
    BattleSimulator sim(options);
    EXPECT_TRUE(sim.load(engine::Fixtures::readFile(std::string(BATTLESIM_EXAMPLES_DIR) + "/three_waves.json")));
    return sim.run().toJSON();
}

void storeEverySwitchOn() {
    for (const char* key : DebugSwitches::switchKeys()) engine::Settings::shared().setBool(key, true);
    engine::Settings::shared().flush();
}

class DebugSwitchesInBattle : public EngineTest {};

}  // namespace

// An edited settings file must not change a shipped battle or what it posts.
TEST_F(DebugSwitchesInBattle, ReleaseBuildPlaysAndPostsTheSameBattleWithEverySwitchStoredOn) {
    DebugSwitches::simulateReleaseBuildForTests(true);
    const std::string plain = playThreeWaves();
    storeEverySwitchOn();
    EXPECT_EQ(playThreeWaves(), plain);
    EXPECT_NE(plain.find("\"actions\":"), std::string::npos);
}

#ifdef VQ_DEV_TOOLS  // a release build has no switches to honour
TEST_F(DebugSwitchesInBattle, DevelopmentBuildHonoursTheStoredSwitches) {
    const std::string plain = playThreeWaves();
    storeEverySwitchOn();
    EXPECT_NE(playThreeWaves(), plain);  // always-critical and friends change the battle
}
#endif
