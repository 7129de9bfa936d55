/*
 * Drives the app-side housekeeping object and reads the results from the battle data store, the
 * system generation and the shell's own queries. SetUp runs the base fixture first and then
 * installs the shared implementation, which the tests reach through BattleHousekeeping::shared().
 */
#include <gtest/gtest.h>

#include "BattleSystemTestSupport.h"
#include "app/server/BattleHousekeeping.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystemHousekeeping.h"

namespace {

class BattleSystemHousekeepingTest : public BattleSystemTest {
protected:
    void SetUp() override {
        BattleSystemTest::SetUp();
        BattleSystemHousekeeping::installShared();
    }
    BattleHousekeeping& shell() { return BattleHousekeeping::shared(); }
};

// The two refused battles, one with battle_count 0 and one without mys, go first, so the empty
// store after them shows that a refusal writes nothing.
TEST_F(BattleSystemHousekeepingTest, TheShellStoresOnlyBattlesTheDataStoreAccepts) {
    EXPECT_FALSE(shell().saveBattleDataWithString(battleJSON({{"battle_count", "0"}})));
    EXPECT_FALSE(shell().saveBattleDataWithString(battleJSON({{"mys", std::nullopt}})));
    EXPECT_FALSE(data()->isSaveJsonData());
    EXPECT_TRUE(shell().saveBattleDataWithString(battleJSON()));
    EXPECT_TRUE(shell().isSaveData());
    EXPECT_FALSE(shell().isSaveDataOfNoClearConnect());
}

TEST_F(BattleSystemHousekeepingTest, TheShellResumesSuspendsDeletesAndTearsDown) {
    startBattle(fixture("battle_normal.json"));
    shell().saveForSuspend();
    EXPECT_TRUE(data()->isSaveDataOfBattle());
    // Read before the system is destroyed, because the current generation drops to 0 while no
    // system exists; the next system must get a higher one.
    unsigned generation = BattleSystem::currentGeneration();
    shell().destroySystem();
    EXPECT_EQ(BattleSystem::currentGeneration(), 0u);
    shell().ensureSystem();
    EXPECT_GT(BattleSystem::currentGeneration(), generation);
    shell().initWithClearData();
    EXPECT_EQ(data()->getStageData()->getEncryptionKey(), "7f3a9c21e4b0d5a8") << "the saved stage is read back";
    shell().deleteAll();
    EXPECT_FALSE(data()->isSaveJsonData());
    EXPECT_FALSE(shell().isSaveData());
}

}  // namespace

namespace {

TEST_F(BattleSystemHousekeepingTest, TheDownloadScreenLoadsTheAttackTypeConfigurations) {
    // Emptied first, so a count above zero can only come from the setup call.
    data()->getAttackTypeConfigs()->removeAll();
    shell().setupAttackTypeConfigs();
    EXPECT_GT(data()->getAttackTypeConfigs()->count(), 0u) << "the built-in configurations without a file";
}

}  // namespace
