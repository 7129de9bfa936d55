/*
 * Checks that stored debug switches and addresses take effect only where the build honours them.
 * Tests put values into the shared Settings and read them back in two ways: isOnWhen and
 * addressWhen take the honouring decision as an argument, so both outcomes can be tested in any
 * build, while isOn and address use the decision of the running build. That decision depends on
 * VQ_DEV_TOOLS and can be overridden by a simulated release build, which lasts until the
 * environment is set up again.
 */
#include <gtest/gtest.h>

#include "app/data/DebugSwitches.h"
#include "engine/platform/Settings.h"
#include "support/EngineTest.h"

using engine::Settings;

namespace {

class DebugSwitchesTest : public EngineTest {
protected:
    // An edited settings file: every switch on, both addresses pointing elsewhere.
    void storeEverySwitch() {
        // Written straight into Settings, past setOn, as a file edited by hand would supply them.
        for (const char* key : DebugSwitches::switchKeys()) Settings::shared().presetBool(key, true);
        Settings::shared().presetString(DebugSwitches::LOCAL_IP, "10.0.0.9");
        Settings::shared().presetString(DebugSwitches::DOWNLOAD_URL, "http://evil.example/");
    }
};

TEST_F(DebugSwitchesTest, ThereAreEighteenSwitchesAndTwoAddresses) {
    EXPECT_EQ(DebugSwitches::switchKeys().size(), 18u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    for (const char* key : DebugSwitches::switchKeys()) EXPECT_EQ(std::string(key).rfind("def_", 0), 0u) << key;
    EXPECT_EQ(DebugSwitches::addressKeys().size(), 2u);
}

TEST_F(DebugSwitchesTest, ReleaseRuleIgnoresEveryStoredSwitch) {
    storeEverySwitch();
    for (const char* key : DebugSwitches::switchKeys()) {
        EXPECT_FALSE(DebugSwitches::isOnWhen(false, key)) << key;
        EXPECT_TRUE(DebugSwitches::isOnWhen(true, key)) << key;
    }
    // An address that is not honoured reads as empty text, the same answer as on line-by-line
    // reads of an address in a release build.
    EXPECT_EQ(DebugSwitches::addressWhen(false, DebugSwitches::LOCAL_IP), "");
    EXPECT_EQ(DebugSwitches::addressWhen(false, DebugSwitches::DOWNLOAD_URL), "");
    EXPECT_EQ(DebugSwitches::addressWhen(true, DebugSwitches::DOWNLOAD_URL), "http://evil.example/");
}

TEST_F(DebugSwitchesTest, ThisBuildHonoursSwitchesOnlyWithDevTools) {
    storeEverySwitch();
#ifdef VQ_DEV_TOOLS
    EXPECT_TRUE(DebugSwitches::honoured());
    EXPECT_TRUE(DebugSwitches::isOn(DebugSwitches::BATTLE_SKIP));
    EXPECT_EQ(DebugSwitches::address(DebugSwitches::LOCAL_IP), "10.0.0.9");
#else
    EXPECT_FALSE(DebugSwitches::honoured());
    for (const char* key : DebugSwitches::switchKeys()) EXPECT_FALSE(DebugSwitches::isOn(key)) << key;
    for (const char* key : DebugSwitches::addressKeys()) EXPECT_EQ(DebugSwitches::address(key), "") << key;
#endif
}

TEST_F(DebugSwitchesTest, SimulatedReleaseBuildAnswersFalseUntilReset) {
    storeEverySwitch();
    // This matters in a VQ_DEV_TOOLS build, where the stored switches would otherwise read as on.
    // Without that macro the reads below are false already.
    DebugSwitches::simulateReleaseBuildForTests(true);
    for (const char* key : DebugSwitches::switchKeys()) EXPECT_FALSE(DebugSwitches::isOn(key)) << key;
    EXPECT_EQ(DebugSwitches::address(DebugSwitches::DOWNLOAD_URL), "");
    // Restarting the environment must clear the simulation, or it would leak into tests that run
    // later in the same process.
    env.tearDown();
    env.setUp();
#ifdef VQ_DEV_TOOLS
    EXPECT_TRUE(DebugSwitches::honoured());
#else
    EXPECT_FALSE(DebugSwitches::honoured());
#endif
}

TEST_F(DebugSwitchesTest, UnsetSwitchesAreOffAndOnlySwitchKeysAreRead) {
    for (const char* key : DebugSwitches::switchKeys()) EXPECT_FALSE(DebugSwitches::isOnWhen(true, key)) << key;
    // A true value is stored under a key that is not a switch, so the false answer below comes
    // from the key check and not from a missing value.
    Settings::shared().presetBool("bgmVolume", true);
    EXPECT_FALSE(DebugSwitches::isOnWhen(true, "bgmVolume"));
    EXPECT_FALSE(DebugSwitches::isSwitchKey("bgmVolume"));
    EXPECT_TRUE(DebugSwitches::isSwitchKey("def_tutorial_skip"));
}

TEST_F(DebugSwitchesTest, SwitchesWrittenByTheDebugScreenReachDisk) {
    DebugSwitches::setOn(DebugSwitches::HIGH_SPEED, true);
    DebugSwitches::setAddress(DebugSwitches::LOCAL_IP, "192.168.0.2");
    // No flush comes before the reload, so setOn and setAddress must have written to disk
    // themselves.
    Settings::shared().reloadForTests();
    // Passing true keeps this test independent of the build: isOn would answer false without
    // VQ_DEV_TOOLS even if the value had been saved.
    EXPECT_TRUE(DebugSwitches::isOnWhen(true, DebugSwitches::HIGH_SPEED));
    EXPECT_EQ(DebugSwitches::addressWhen(true, DebugSwitches::LOCAL_IP), "192.168.0.2");
}

}  // namespace
