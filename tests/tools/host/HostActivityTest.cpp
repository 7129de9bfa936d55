/*
 * Runs the game's platform wrappers against a host-side activity that takes the place of the Java
 * side. The fixture installs the activity as the backend of the shared JavaBridge, so a call such
 * as PlatformSupport::appVer() passes through the bridge and is answered from the HostConfig.
 * Calls that would leave the game turn into notice lines, which the fixture collects. Lookups that
 * find no method are gathered in missingMethods(), and several tests end by expecting that list to
 * be empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostActivity.h"
#include "app/platform/AppDriverSupport.h"
#include "app/platform/EeafSupport.h"
#include "app/platform/Facebook.h"
#include "app/platform/GlossomAdsSupport.h"
#include "app/platform/Loading.h"
#include "app/platform/LobiSupport.h"
#include "app/platform/OfferwallSupport.h"
#include "app/platform/PartyTrackSupport.h"
#include "app/platform/PlatformSupport.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/input/TouchDispatcher.h"
#include "support/EngineTest.h"

using brisel::plugin::PlatformSupport;

namespace {

class HostActivityTest : public EngineTest {
protected:
    // The configuration is filled before the activity is built from it. The bridge is shared, so
    // every test puts its own activity there before it makes a call.
    void SetUp() override {
        EngineTest::SetUp();
        host::HostConfig config;
        config.appVersion = "3.1.4";
        config.deviceId = "device-7";
        config.modelName = "Pixel Host";
        config.gmailAddress = "player@example.com";
        config.fonts = {"MotoyaLMaru", "Gothic"};
        activity = std::make_shared<host::HostActivity>(config);
        activity->setNotice([this](const std::string& line) { notices.push_back(line); });
        engine::JavaBridge::shared().setBackend(activity);
        // The bridge receives the address of a plain int as its VM. That gives it a non-null
        // pointer, and no test here reads or changes the int.
        engine::JavaBridge::shared().setVM(&vm);
    }

    int vm = 0;
    std::shared_ptr<host::HostActivity> activity;
    std::vector<std::string> notices;
};

TEST_F(HostActivityTest, DeviceQueriesAnswerTheConfiguration) {
    EXPECT_EQ(PlatformSupport::appVer(), "3.1.4");
    EXPECT_EQ(PlatformSupport::getUniqueID(), "device-7");
    EXPECT_EQ(PlatformSupport::modelName(), "Pixel Host");
    EXPECT_EQ(PlatformSupport::getGmailAddr(), "player@example.com");
    // This value was not set in SetUp, so it is the default, and it is the text "null" and not an
    // empty string.
    EXPECT_EQ(PlatformSupport::getFBcurrentToken(), "null");
    EXPECT_EQ(PlatformSupport::isStableNetwork(), 1);
    EXPECT_EQ(PlatformSupport::fontNameList(), (std::vector<std::string>{"MotoyaLMaru", "Gothic"}));
    // front() is evaluated only when the expectation fails, which means that the list has an
    // entry. On success the streamed part is skipped, so the empty list is not touched.
    EXPECT_TRUE(activity->missingMethods().empty()) << activity->missingMethods().front();
}

TEST_F(HostActivityTest, ProgressIndicatorAnswersWhatTheGameLastAskedFor) {
    EXPECT_FALSE(Loading::isShow());
    Loading::show();
    EXPECT_TRUE(Loading::isShow());
    EXPECT_TRUE(activity->isProgressShown());
    // While the indicator is shown, touches are not dispatched, so the player cannot press
    // anything beneath it.
    EXPECT_FALSE(engine::TouchDispatcher::shared().isDispatchEnabled());
    Loading::dismiss();
    EXPECT_FALSE(Loading::isShow());
    // The second way to show the indicator must set the same state as show(), so it is tried after
    // a dismiss has cleared it.
    Loading::showProgress();
    EXPECT_TRUE(Loading::isShow());
}

// The calls are made for their lookups, not their effects: a method name or signature unknown to
// the activity lands in missingMethods(). When a wrapper gains a new bridge call, add it here, or
// a missing host method goes unnoticed by this test.
TEST_F(HostActivityTest, EveryBridgeCallOfTheGameFindsItsMethod) {
    PlatformSupport::openStore("123");
    PlatformSupport::browser("https://help.example/faq");
    PlatformSupport::openMailer("support@example.com", 2, "user-1", "1.0.0");
    PlatformSupport::vibrate(40);
    PlatformSupport::surfaceVisible();
    PlatformSupport::surfaceInvisible();
    PlatformSupport::tokenRegister();
    PlatformSupport::tokenRegisterOnInstance();
    Facebook::showLoginDialog();
    Facebook::hideLoginDialog();
    Facebook::showLogoutDialog();
    Facebook::hideLogoutDialog();
    Facebook::showShareDialog();
    Facebook::hideShareDialog();
    Facebook::takeScreenshot();
    brisel::plugin::AppDriverSupport::initialize();
    brisel::plugin::AppDriverSupport::setTestMode(true);
    brisel::plugin::AppDriverSupport::launchBrowserScheme("x");
    brisel::plugin::AppDriverSupport::viewReward(1, "x");
    brisel::plugin::EeafSupport::initialize(true);
    brisel::plugin::EeafSupport::sendConversion(1, "x");
    brisel::plugin::GlossomAdsSupport::initialize();
    brisel::plugin::GlossomAdsSupport::viewReward(1, "x");
    brisel::plugin::OfferwallSupport::initialize();
    brisel::plugin::OfferwallSupport::launchOfferWallWithUserIdAndScenario("u", "s");
    brisel::plugin::OfferwallSupport::runInstallReport();
    brisel::plugin::LobiSupport::initialize();
    brisel::plugin::LobiSupport::showNakamapView("x");
    brisel::plugin::PartyTrackSupport::start();
    brisel::plugin::PartyTrackSupport::sendEventWithID(3);
    EXPECT_TRUE(activity->missingMethods().empty()) << activity->missingMethods().front();
}

TEST_F(HostActivityTest, CallsLeavingTheGameAreNoticedWithoutAccountData) {
    PlatformSupport::openStore("123");
    PlatformSupport::openMailer("support@example.com", 2, "user-1", "1.0.0");
    PlatformSupport::vibrate(40);
    Facebook::hideShareDialog();  // closing calls are routine
    Facebook::showLoginDialog();
    // Five calls give four notices, because closing the share dialog leaves none. The mailer line
    // leaves out the address, the user id and the version it was given, while the store line keeps
    // the id 123.
    EXPECT_EQ(notices, (std::vector<std::string>{"open outside market://details?id=123", "open mailer", "vibrate 40 ms",
                                                 "dialog callLoginDialog"}));
}

TEST_F(HostActivityTest, UnknownMethodsFailTheirLookupAndAreListedOnce) {
    engine::JavaBridge& bridge = engine::JavaBridge::shared();
    // The same failing lookup is made twice, yet the list below holds it once.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(bridge.findStaticMethod(PlatformSupport::kClass, "getAppVer", "()I").valid());
    // An instance answers only once its class was constructed.
    EXPECT_FALSE(bridge.findInstanceMethod("org/vq/support/LobiSupport", "initialize", "()V").valid());
    // An entry reads as class, dot, method, space, signature. The entries stand in the order of
    // their first failure, and static and instance lookups share the one list.
    EXPECT_EQ(activity->missingMethods(),
              (std::vector<std::string>{"org/vq/support/PlatformSupport.getAppVer ()I",
                                        "org/vq/support/LobiSupport.initialize ()V"}));
}

}  // namespace
