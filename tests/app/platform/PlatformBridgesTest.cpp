/*
 * Checks the C++ side of the Java bridges against a fake Java backend. One table gives, for each
 * bridge, the call to make and the class, method, signature and arguments that should reach Java.
 * Three tests run over it: with the method defined, with it undefined, and with no Java VM. The
 * others check default answers, the font list, the touch switch and the screenshot. The bridges
 * find the backend, the VM, the log and the touch dispatcher as shared objects, so each of these
 * must be set up before the bridge is called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/platform/AppDriverSupport.h"
#include "app/platform/EeafSupport.h"
#include "app/platform/Facebook.h"
#include "app/platform/GlossomAdsSupport.h"
#include "app/launch/JavaEntryPoints.h"
#include "app/platform/LobiSupport.h"
#include "app/platform/Loading.h"
#include "app/platform/OfferwallSupport.h"
#include "app/platform/PartyTrackSupport.h"
#include "app/platform/PlatformSupport.h"
#include "app/platform/ScreenCapture.h"
#include "app/data/VQFileUtils.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/director/Director.h"
#include "engine/gfx/ImageHeader.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/FakeJavaBackend.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using brisel::plugin::PlatformSupport;
using engine::FakeJavaBackend;
using engine::JavaArgs;
using engine::JavaValue;

namespace {

// Class names are written with slashes, the form that JNI class lookups take.
const char* kActivity = "com/halvex/grenmoorTales/Pommelin";
const char* kSupport = "org/vq/support/PlatformSupport";

// Short builders for the values in the tables. They state the Java type of each value, so an int 0
// and a false boolean are not mixed up.
JavaValue S(const std::string& s) { return JavaValue::ofString(s); }
JavaValue I(int i) { return JavaValue::ofInt(i); }
JavaValue Z(bool b) { return JavaValue::ofBool(b); }

// One bridge call and its expected effect in Java. The args are what Java receives, which may
// differ from what the C++ caller passes. The tag is the log tag used on failure. onInstance marks
// a method called on an object that the bridge constructs first; the others are static.
struct BridgeCase {
    const char* label;
    std::function<void()> call;
    const char* className;
    const char* method;
    const char* signature;
    JavaArgs args;
    const char* tag;
    bool onInstance;
};

// Returns a new vector on each call. The range loops below may iterate over it directly, as the
// temporary lives until the loop ends.
std::vector<BridgeCase> bridgeCases() {
    using namespace brisel::plugin;
    return {
        {"Loading::show", [] { Loading::show(); }, kActivity, "progressShow", "()V", {}, "LoadingJni", false},
        {"Loading::showProgress", [] { Loading::showProgress(); }, kActivity, "miniProgressShow", "()V", {},
         "LoadingJni", false},
        {"Loading::isShow", [] { Loading::isShow(); }, kActivity, "isProgressShow", "()Z", {}, "LoadingJni", false},
        {"Loading::dismiss", [] { Loading::dismiss(); }, kActivity, "progressFinish", "()V", {}, "LoadingJni", false},
        {"Facebook::showLoginDialog", [] { Facebook::showLoginDialog(); }, kActivity, "callLoginDialog", "()V", {},
         "FacebookJni", false},
        {"Facebook::hideLoginDialog", [] { Facebook::hideLoginDialog(); }, kActivity, "closeLoginDialog", "()V", {},
         "FacebookJni", false},
        {"Facebook::showLogoutDialog", [] { Facebook::showLogoutDialog(); }, kActivity, "callLogoutDialog", "()V",
         {}, "FacebookJni", false},
        {"Facebook::hideLogoutDialog", [] { Facebook::hideLogoutDialog(); }, kActivity, "closeLogoutDialog", "()V",
         {}, "FacebookJni", false},
        {"Facebook::showShareDialog", [] { Facebook::showShareDialog(); }, kActivity, "callShareDialog", "()V", {},
         "FacebookJni", false},
        {"Facebook::hideShareDialog", [] { Facebook::hideShareDialog(); }, kActivity, "exitShareDialog", "()V", {},
         "FacebookJni", false},
        {"Facebook::takeScreenshot", [] { Facebook::takeScreenshot(); }, kActivity, "buildPhoto", "()V", {},
         "FacebookJni", false},
        {"appVer", [] { PlatformSupport::appVer(); }, kSupport, "getAppVer", "()Ljava/lang/String;", {},
         "PlatformSupportJni", false},
        {"openStore", [] { PlatformSupport::openStore("com.x.y"); }, kSupport, "launchUrl", "(Ljava/lang/String;)V",
         {S("market://details?id=com.x.y")}, "PlatformSupportJni", false},
        {"browser", [] { PlatformSupport::browser("https://a.example/"); }, kSupport, "launchUrl",
         "(Ljava/lang/String;)V", {S("https://a.example/")}, "PlatformSupportJni", false},
        {"openMailer", [] { PlatformSupport::openMailer("to@x", 4, "subj", "body"); }, kSupport, "openMailer",
         "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V", {S("to@x"), I(5), S("subj"), S("body")},
         "PlatformSupportJni", false},
        {"modelName", [] { PlatformSupport::modelName(); }, kSupport, "getModelName", "()Ljava/lang/String;", {},
         "PlatformSupportJni", false},
        {"getUniqueID", [] { PlatformSupport::getUniqueID(); }, kSupport, "getUniqueID", "()Ljava/lang/String;", {},
         "PlatformSupportJni", false},
        {"getGmailAddr", [] { PlatformSupport::getGmailAddr(); }, kSupport, "getGmailAddr", "()Ljava/lang/String;",
         {}, "PlatformSupportJni", false},
        {"getFBemailAddr", [] { PlatformSupport::getFBemailAddr(); }, kSupport, "getFBEmailAddr",
         "()Ljava/lang/String;", {}, "PlatformSupportJni", false},
        {"getFBuserID", [] { PlatformSupport::getFBuserID(); }, kSupport, "getFBUserID", "()Ljava/lang/String;", {},
         "PlatformSupportJni", false},
        {"getFBcurrentToken", [] { PlatformSupport::getFBcurrentToken(); }, kSupport, "getFBcurrentToken",
         "()Ljava/lang/String;", {}, "PlatformSupportJni", false},
        {"vibrate", [] { PlatformSupport::vibrate(300); }, kSupport, "vibrate", "(Ljava/lang/String;)V", {S("300")},
         "PlatformSupportJni", false},
        {"getFontCountMax", [] { PlatformSupport::getFontCountMax(); }, kSupport, "getFontCountMax", "()I", {},
         "PlatformSupportJni", false},
        {"isStableNetwork", [] { PlatformSupport::isStableNetwork(); }, kSupport, "isStableNetwork", "()I", {},
         "PlatformSupportJni", false},
        {"surfaceVisible", [] { PlatformSupport::surfaceVisible(); }, kActivity, "glSurfaceViewVisible", "()V", {},
         "PlatformSupportJni", false},
        {"surfaceInvisible", [] { PlatformSupport::surfaceInvisible(); }, kActivity, "glSurfaceViewInvisible", "()V",
         {}, "PlatformSupportJni", false},
        {"tokenRegister", [] { PlatformSupport::tokenRegister(); }, kActivity, "sGcmRegister", "()V", {},
         "PlatformSupportJni", false},
        {"tokenRegisterOnInstance", [] { PlatformSupport::tokenRegisterOnInstance(); }, kSupport, "tokenRegister",
         "()V", {}, "PlatformSupportJni", true},
        {"Lobi initialize", [] { LobiSupport::initialize(); }, "org/vq/support/LobiSupport", "initialize", "()V", {},
         "LobiSupportJni", true},
        {"Lobi showNakamapView", [] { LobiSupport::showNakamapView(nullptr); }, "org/vq/support/LobiSupport",
         "showNakamapView", "(Ljava/lang/String;)V", {S("")}, "LobiSupportJni", true},
        {"PartyTrack start", [] { PartyTrackSupport::start(); }, "org/vq/support/PartyTrackSupport", "start",
         "(ILjava/lang/String;)V", {I(0), S("")}, "PartyTrackSupportJni", true},
        {"PartyTrack sendEventWithID", [] { PartyTrackSupport::sendEventWithID(7); },
         "org/vq/support/PartyTrackSupport", "sendEventWithID", "(I)V", {I(7)}, "PartyTrackSupportJni", true},
        {"Offerwall initialize", [] { OfferwallSupport::initialize(); }, "org/vq/support/OfferwallSupport",
         "initialize", "()V", {}, "OfferwallSupportJni", false},
        {"Offerwall launch", [] { OfferwallSupport::launchOfferWallWithUserIdAndScenario("u", "s"); },
         "org/vq/support/OfferwallSupport", "launchOfferWall", "(Ljava/lang/String;Ljava/lang/String;)V",
         {S("u"), S("s")}, "OfferwallSupportJni", false},
        {"Offerwall runInstallReport", [] { OfferwallSupport::runInstallReport(); },
         "org/vq/support/OfferwallSupport", "runInstallReport", "()V", {}, "OfferwallSupportJni", false},
        {"AppDriver initialize", [] { AppDriverSupport::initialize(); }, "org/vq/support/AppDriverSupport",
         "initialize", "(ILjava/lang/String;Z)V", {I(0), S(""), Z(false)}, "AppDriverSupportJni", false},
        {"AppDriver setTestMode", [] { AppDriverSupport::setTestMode(true); }, "org/vq/support/AppDriverSupport",
         "setTestMode", "(Z)V", {Z(true)}, "AppDriverSupportJni", false},
        {"AppDriver launchBrowserScheme", [] { AppDriverSupport::launchBrowserScheme("t"); },
         "org/vq/support/AppDriverSupport", "launchBrowserScheme", "(Ljava/lang/String;)V", {S("t")},
         "AppDriverSupportJni", false},
        {"AppDriver viewReward", [] { AppDriverSupport::viewReward(3, "r"); }, "org/vq/support/AppDriverSupport",
         "viewReward", "(ILjava/lang/String;)V", {I(3), S("r")}, "AppDriverSupportJni", false},
        {"GlossomAds initialize", [] { GlossomAdsSupport::initialize(); }, "org/vq/support/GlossomAdsSupport",
         "initialize", "(Ljava/lang/String;Ljava/lang/String;Z)V", {S(""), S(""), Z(false)}, "GlossomAdsSupportJni",
         false},
        {"GlossomAds viewReward", [] { GlossomAdsSupport::viewReward(4, "g"); }, "org/vq/support/GlossomAdsSupport",
         "viewReward", "(ILjava/lang/String;)V", {I(4), S("g")}, "GlossomAdsSupportJni", false},
        {"Eeaf initialize", [] { EeafSupport::initialize(true); }, "org/vq/support/EeafSupport", "initialize", "(Z)V",
         {Z(true)}, "EeafSupportJni", false},
        {"Eeaf sendConversion", [] { EeafSupport::sendConversion(9, "c"); }, "org/vq/support/EeafSupport",
         "sendConversion", "(ILjava/lang/String;)V", {I(9), S("c")}, "EeafSupportJni", false},
    };
}

// Tag, text and DEBUG priority must all match, so the same text logged as an error does not count.
bool logged(const std::string& tag, const std::string& text) {
    for (const auto& line : engine::Log::lines())
        if (line.tag == tag && line.text == text && line.priority == engine::LogPriority::DEBUG) return true;
    return false;
}

// Stands for the Java VM by its address alone. It has static storage, so the pointer in the shared
// bridge stays valid between tests.
int vmHandle;

class PlatformBridgesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without a VM the instance bridges stop before any lookup, so the tests need one by
        // default; the test for that case sets it back to null.
        engine::JavaBridge::shared().setVM(&vmHandle);
    }
    static bool touchOn() { return engine::TouchDispatcher::shared().isDispatchEnabled(); }
};

}  // namespace

// Covers the working path for each row, from the class name down to the argument values.
TEST_F(PlatformBridgesTest, EachBridgeCallsItsMethodWithTheExactSignatureAndArguments) {
    for (const auto& c : bridgeCases()) {
        // Installed anew for each row. Several rows use the method name "initialize", and the
        // count of one call below holds because earlier rows leave nothing behind.
        FakeJavaBackend& fake = FakeJavaBackend::install();
        fake.define(c.className, c.method, c.signature);
        // An instance bridge also needs a constructor to look up and an object for that
        // constructor to return.
        if (c.onInstance) {
            fake.define(c.className, "<init>", "()V");
            fake.addInstance(c.className, c.className);
        }
        c.call();
        auto calls = fake.callsTo(c.method);
        // Fatal on purpose, since calls[0] is read right after it.
        ASSERT_EQ(calls.size(), 1u) << c.label;
        EXPECT_EQ(calls[0].className, c.className) << c.label;
        EXPECT_EQ(calls[0].signature, c.signature) << c.label;
        EXPECT_EQ(calls[0].args, c.args) << c.label;
        // A static call carries no instance name. For an instance row onInstance is true, so the
        // name must not be empty.
        EXPECT_EQ(calls[0].instance.empty(), !c.onInstance) << c.label;
        if (c.onInstance) {
            // The object is constructed once for the call, not looked up or built twice.
            EXPECT_EQ(fake.callsTo("<init>").size(), 1u) << c.label;
        }
        // Catches a bridge that tries another name or signature before it finds the right one.
        EXPECT_TRUE(fake.failedLookups().empty()) << c.label;
    }
}

// The bridge must give up quietly when the lookup fails: one debug line, no Java call and no
// crash. For the vibrate row the line is "Failed to get method id of vibrate" under
// PlatformSupportJni.
TEST_F(PlatformBridgesTest, AMissingMethodIsLoggedUnderTheBridgesTagAndNothingIsCalled) {
    for (const auto& c : bridgeCases()) {
        FakeJavaBackend& fake = FakeJavaBackend::install();
        if (c.onInstance) {  // the object can be made; only the method is missing
            fake.define(c.className, "<init>", "()V");
            fake.addInstance(c.className, c.className);
        }
        // Cleared for each row, so a line left by an earlier row cannot satisfy the check.
        engine::Log::clear();
        c.call();
        EXPECT_TRUE(fake.callsTo(c.method).empty()) << c.label;
        EXPECT_TRUE(logged(c.tag, std::string("Failed to get method id of ") + c.method)) << c.label;
    }
}

TEST_F(PlatformBridgesTest, InstanceBridgesWithoutAnEnvironmentLogAndCallNothing) {
    engine::JavaBridge::shared().setVM(nullptr);
    for (const auto& c : bridgeCases()) {
        // Static rows are skipped, as the message checked here is the one that the instance
        // bridges log.
        if (!c.onInstance) continue;
        FakeJavaBackend& fake = FakeJavaBackend::install();
        // Everything on the Java side is defined, which leaves the absent environment as the one
        // reason for the call to fail.
        fake.define(c.className, "<init>", "()V");
        fake.define(c.className, c.method, c.signature);
        fake.addInstance(c.className, c.className);
        engine::Log::clear();
        c.call();
        // Checks all calls, not just the method's own, so even the constructor must not have run.
        EXPECT_TRUE(fake.calls().empty()) << c.label;
        EXPECT_TRUE(logged(c.tag, "Failed to get the environment using GetEnv()")) << c.label;
    }
}

// The first half runs with nothing defined, so every answer that needs Java falls back to its
// default. The second half defines some methods and expects their values to come through
// unchanged.
TEST_F(PlatformBridgesTest, AnswersComeFromThePlatformOrAreTheDefaults) {
    FakeJavaBackend& fake = FakeJavaBackend::install();
    EXPECT_EQ(PlatformSupport::appVer(), "00.00.00");
    EXPECT_EQ(PlatformSupport::modelName(), "");
    EXPECT_EQ(PlatformSupport::getUniqueID(), "");
    EXPECT_EQ(PlatformSupport::getFBcurrentToken(), "");
    EXPECT_EQ(PlatformSupport::getFontCountMax(), 0);
    EXPECT_TRUE(PlatformSupport::fontNameList().empty());
    EXPECT_EQ(PlatformSupport::isStableNetwork(), 0);
    EXPECT_FALSE(Loading::isShow());
    // The default font name and the frame rate do not depend on Java here: they hold although no
    // method is defined.
    EXPECT_EQ(PlatformSupport::fontNameDefault(), "MotoyaLMaru");
    EXPECT_EQ(PlatformSupport::getFps(), 30);

    // The same backend is extended in place. The bridges must look a method up again on each call,
    // because one that failed above has to be found now.
    fake.define(kSupport, "getAppVer", "()Ljava/lang/String;", S("1.4.2"));
    fake.define(kSupport, "getModelName", "()Ljava/lang/String;", S("Pixel"));
    fake.define(kSupport, "getFBcurrentToken", "()Ljava/lang/String;", S("tok"));
    fake.define(kSupport, "isStableNetwork", "()I", I(1));
    fake.define(kActivity, "isProgressShow", "()Z", Z(true));
    EXPECT_EQ(PlatformSupport::appVer(), "1.4.2");
    EXPECT_EQ(PlatformSupport::modelName(), "Pixel");
    EXPECT_EQ(PlatformSupport::getFBcurrentToken(), "tok");
    EXPECT_EQ(PlatformSupport::isStableNetwork(), 1);
    EXPECT_TRUE(Loading::isShow());
    EXPECT_EQ(engine::Journal::shared().dump().find("tok"), std::string::npos);  // account data stays out
}

// The maximum is 3, so indices 0, 1 and 2 are asked. The handler removes its own definition while
// answering index 1, which still returns "font1". The lookup for index 2 then fails and adds no
// entry, leaving two names and one failed lookup.
TEST_F(PlatformBridgesTest, FontListAsksEveryIndexAndSkipsOneWhoseLookupFails) {
    FakeJavaBackend& fake = FakeJavaBackend::install();
    fake.define(kSupport, "getFontCountMax", "()I", I(3));
    fake.define(kSupport, "getFontNameWithIndex", "(I)Ljava/lang/String;", [&fake](const JavaArgs& args) {
        int i = args.at(0).asInt();
        if (i == 1) fake.remove(kSupport, "getFontNameWithIndex", "(I)Ljava/lang/String;");
        return S("font" + std::to_string(i));
    });
    EXPECT_EQ(PlatformSupport::fontNameList(), (std::vector<std::string>{"font0", "font1"}));
    EXPECT_EQ(fake.failedLookups().size(), 1u);
}

// Touch goes off with show() or showProgress() and on again with dismiss(), whether or not Java
// could be reached. Each show therefore needs a dismiss, or the game stays without touch.
TEST_F(PlatformBridgesTest, ProgressIndicatorSwitchesTouchEvenWithoutTheMethod) {
    FakeJavaBackend::install();  // nothing defined
    Loading::show();
    EXPECT_FALSE(touchOn());
    EXPECT_FALSE(Loading::isShow());
    EXPECT_FALSE(touchOn());  // asking changes nothing
    Loading::dismiss();
    EXPECT_TRUE(touchOn());
    Loading::showProgress();
    EXPECT_FALSE(touchOn());
    Loading::dismiss();
    EXPECT_TRUE(touchOn());
}

TEST_F(PlatformBridgesTest, ShareDialogKeepsTouchOffUntilClosedByTheGameOrTheActivity) {
    FakeJavaBackend& fake = FakeJavaBackend::install();
    // Defined so that its calls are recorded and can be counted. The method for showing the dialog
    // is left undefined, and touch must go off all the same.
    fake.define(kActivity, "exitShareDialog", "()V");
    Facebook::showShareDialog();
    EXPECT_FALSE(touchOn());
    Facebook::hideShareDialog();
    EXPECT_TRUE(touchOn());

    Facebook::showShareDialog();
    // With 0 the activity's callback does nothing: touch stays off and no further close call is
    // made. With 1 it closes the dialog as hideShareDialog() does, which brings the count from 1
    // to 2.
    Java_com_halvex_grenmoorTales_Pommelin_callCppMethod(nullptr, nullptr, 0);
    EXPECT_FALSE(touchOn());
    EXPECT_TRUE(fake.callsTo("exitShareDialog").size() == 1u);
    Java_com_halvex_grenmoorTales_Pommelin_callCppMethod(nullptr, nullptr, 1);
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(fake.callsTo("exitShareDialog").size(), 2u);

    // Touch is a single switch, not a count of who turned it off. The login dialog turns it on
    // even though the loading indicator is still showing.
    Loading::show();
    Facebook::showLoginDialog();  // the other dialogs turn touch back on
    EXPECT_TRUE(touchOn());
}

TEST_F(PlatformBridgesTest, ScreenCaptureWritesTheRunningSceneAsAJpegInTheUserDirectory) {
    const std::string path = ScreenCapture::getScreenshotPath();
    EXPECT_EQ(path, VQFileUtils::writablePathForUser() + "qz_screenshot.jpg");

    // With 0 no picture is written. The file must be absent here, or the check after the second
    // call would prove nothing.
    Java_com_halvex_grenmoorTales_Pommelin_callScreenCapture(nullptr, nullptr, 0);
    EXPECT_FALSE(engine::Files::shared().exists(path));

    // A capture needs a running scene, and the step after this call is what makes the queued scene
    // the running one.
    engine::Director::shared().runWithScene(engine::Scene::create());
    engine::Director::shared().step(1.0f / 30);
    Java_com_halvex_grenmoorTales_Pommelin_callScreenCapture(nullptr, nullptr, 1);
    ASSERT_TRUE(engine::Files::shared().exists(path));
    // Reads the format and size from the bytes of the file, so the check does not rest on the .jpg
    // ending.
    auto header = engine::ImageHeader::parse(engine::Files::shared().readBytes(path));
    EXPECT_EQ(header.format, engine::ImageFormat::JPEG);
    EXPECT_EQ(header.width, 640);
    EXPECT_EQ(header.height, 960);

    auto saves = engine::Journal::shared().find("render", "save");
    ASSERT_EQ(saves.size(), 1u);
    // The position is the middle of the 640 by 960 canvas: 640 / 2 = 320 and 960 / 2 = 480.
    EXPECT_EQ(saves[0].field("x"), "320");
    EXPECT_EQ(saves[0].field("y"), "480");
    EXPECT_EQ(engine::Journal::shared().find("render", "visit").at(0).field("node"), "engine::Scene");
    // Comes last because another capture may add a save to the journal, and the count above
    // expects exactly one.
    EXPECT_EQ(ScreenCapture::takeSnapshot(), path);
}
