/*
 * Tests JavaBridge against a fake Java side, so no virtual machine is needed. Each test defines
 * methods on the fake by class, name and signature, looks them up through the bridge to get a
 * JavaMethod, and calls through that handle. Results are checked at three places: the value the
 * bridge returns, the calls the fake received and the entries in the journal. A handle may be
 * invalid, and calls through it must still return.
 */
#include <gtest/gtest.h>

#include "engine/bridge/JavaBridge.h"
#include "engine/testing/FakeJavaBackend.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Class names use the slash form of JNI, and lookups compare them character by character.
const char* kSupport = "org/vq/support/PlatformSupport";
const char* kActivity = "com/halvex/grenmoorTales/Pommelin";

class JavaBridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Installed afresh for each test, so definitions and recorded calls do not carry over.
        fake = &FakeJavaBackend::install();
    }
    JavaBridge& bridge = JavaBridge::shared();
    FakeJavaBackend* fake = nullptr;
};

}  // namespace

TEST_F(JavaBridgeTest, LoadHookKeepsTheVmAndAnswersVersionOnePointFour) {
    int vm = 0;
    // The hook returns the JNI version it wants: 0x10004 is 1 * 65536 + 4 = 65540. The address of
    // a local int stands for the VM, since the test only compares the pointer.
    EXPECT_EQ(bridge.onLoad(&vm), 65540);
    EXPECT_EQ(JavaBridge::kJavaVersion, 0x10004);
    EXPECT_EQ(bridge.vm(), &vm);
}

TEST_F(JavaBridgeTest, DefinedMethodsAnswerTheirCannedValues) {
    fake->define(kSupport, "getAppVer", "()Ljava/lang/String;", JavaValue::ofString("01.02.03"));
    fake->define(kSupport, "getFontCountMax", "()I", JavaValue::ofInt(3));
    fake->define(kActivity, "isProgressShow", "()Z", JavaValue::ofBool(true));
    // 1 << 40 does not fit in 32 bits, so a bridge that narrowed the long result would fail here.
    fake->define(kSupport, "elapsed", "()J", JavaValue::ofLong(1LL << 40));
    // No canned value is given, as a V signature returns nothing; the recorded call is the only
    // evidence that it ran.
    fake->define(kActivity, "progressShow", "()V");

    EXPECT_EQ(bridge.callString(bridge.findStaticMethod(kSupport, "getAppVer", "()Ljava/lang/String;")), "01.02.03");
    EXPECT_EQ(bridge.callInt(bridge.findStaticMethod(kSupport, "getFontCountMax", "()I")), 3);
    EXPECT_TRUE(bridge.callBool(bridge.findStaticMethod(kActivity, "isProgressShow", "()Z")));
    EXPECT_EQ(bridge.callLong(bridge.findStaticMethod(kSupport, "elapsed", "()J")), 1LL << 40);
    JavaMethod show = bridge.findStaticMethod(kActivity, "progressShow", "()V");
    ASSERT_TRUE(show.valid());
    bridge.callVoid(show);
    EXPECT_EQ(fake->callsTo("progressShow").size(), 1u);
}

TEST_F(JavaBridgeTest, LookupsMatchExactStringsAndAMissingEntryFails) {
    fake->define(kSupport, "vibrate", "(Ljava/lang/String;)V");
    struct Case {
        const char* cls;
        const char* name;
        const char* sig;
        bool found;
    };
    const Case cases[] = {
        {kSupport, "vibrate", "(Ljava/lang/String;)V", true},
        {kSupport, "vibrate", "(I)V", false},                          // other signature
        {kActivity, "vibrate", "(Ljava/lang/String;)V", false},        // other class
        {kSupport, "Vibrate", "(Ljava/lang/String;)V", false},         // case matters
        {"org/vq/support/PlatformSupport/", "vibrate", "(Ljava/lang/String;)V", false},
    };
    for (const Case& c : cases) EXPECT_EQ(bridge.findStaticMethod(c.cls, c.name, c.sig).valid(), c.found) << c.sig;

    EXPECT_EQ(fake->failedLookups().size(), 4u);
    auto journal = Journal::shared().find("java", "lookup");
    // The journal keeps all five lookups, found or not, while failedLookups holds only the four
    // misses. Index 1 is the case with the wrong signature.
    ASSERT_EQ(journal.size(), 5u);
    EXPECT_EQ(journal[1].field("found"), "false");
    EXPECT_EQ(journal[1].field("signature"), "(I)V");
}

TEST_F(JavaBridgeTest, CallsThroughAFailedLookupDoNothingAndAnswerDefaults) {
    JavaMethod missing = bridge.findStaticMethod(kSupport, "getUniqueID", "()Ljava/lang/String;");
    EXPECT_FALSE(missing.valid());
    EXPECT_EQ(bridge.callString(missing), "");
    EXPECT_FALSE(bridge.callBool(missing));
    EXPECT_EQ(bridge.callInt(missing), 0);
    EXPECT_EQ(bridge.callLong(missing), 0);
    bridge.callVoid(missing, {JavaValue::ofInt(1)});
    // The fake is not reached through an invalid handle, yet the journal still records the five
    // attempts with valid set to false.
    EXPECT_TRUE(fake->calls().empty());
    auto calls = Journal::shared().find("java", "call");
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].field("valid"), "false");
}

TEST_F(JavaBridgeTest, EveryArgumentKindReachesTheHandlerAndTheRecord) {
    JavaArgs seen;
    fake->define(kSupport, "openMailer", "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V",
                 [&](const JavaArgs& args) {
                     // Copies the arguments out, because the reference belongs to the call in
                     // progress.
                     seen = args;
                     return JavaValue();
                 });
    JavaMethod m = bridge.findStaticMethod(kSupport, "openMailer",
                                           "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V");
    // Seven arguments go to a method whose signature names four. The bridge passes them on as
    // given, without checking them against the signature, which lets one call cover each kind used
    // here.
    JavaArgs args = {JavaValue::ofString("someone@example.com"), JavaValue::ofInt(5),
                     JavaValue::ofString("件名"), JavaValue::ofString("line1\nline2"),
                     JavaValue::ofLong(-7), JavaValue::ofBool(true), JavaValue::ofFloat(0.25f)};
    bridge.callVoid(m, args);

    EXPECT_EQ(seen, args);
    ASSERT_EQ(fake->calls().size(), 1u);
    EXPECT_EQ(fake->calls()[0].args, args);
    EXPECT_EQ(fake->calls()[0].className, kSupport);
    auto journal = Journal::shared().find("java", "call");
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].field("args"), "String,I,String,String,J,Z,F");
    EXPECT_EQ(Journal::shared().dump().find("someone@example.com"), std::string::npos)
        << "argument values stay out of the journal";
}

TEST_F(JavaBridgeTest, ActivityMethodsAreReachedThroughANamedInstance) {
    // An instance lookup goes by a registered name, not a class name; the fake maps that name to
    // the class whose methods it then searches.
    fake->addInstance(JavaBridge::kActivityInstance, kActivity);
    fake->define(kActivity, "glSurfaceViewVisible", "()V");
    JavaMethod visible = bridge.findInstanceMethod(JavaBridge::kActivityInstance, "glSurfaceViewVisible", "()V");
    ASSERT_TRUE(visible.valid());
    bridge.callVoid(visible);
    ASSERT_EQ(fake->calls().size(), 1u);
    EXPECT_EQ(fake->calls()[0].instance, "activity");

    // No instance was registered under this name, so the lookup fails although the method itself
    // is defined.
    EXPECT_FALSE(bridge.findInstanceMethod("support", "glSurfaceViewVisible", "()V").valid()) << "unknown instance";
    EXPECT_FALSE(bridge.findInstanceMethod(JavaBridge::kActivityInstance, "other", "()V").valid());
}

TEST_F(JavaBridgeTest, RepeatedLookupsOfOneMethodShareItsHandle) {
    fake->define(kSupport, "getFps", "()I", JavaValue::ofInt(30));
    JavaMethod a = bridge.findStaticMethod(kSupport, "getFps", "()I");
    JavaMethod b = bridge.findStaticMethod(kSupport, "getFps", "()I");
    // Equal ids mean that a caller may look a method up again instead of keeping the handle.
    EXPECT_EQ(a.id, b.id);
    // The handle a was valid when obtained. Its id now leads to no definition, so the call answers
    // 0 instead of the canned 30.
    fake->remove(kSupport, "getFps", "()I");
    EXPECT_EQ(bridge.callInt(a), 0) << "a method removed after its lookup answers the default";
}

TEST_F(JavaBridgeTest, ResetForgetsTheVmAndTheRegistry) {
    int vm = 0;
    bridge.onLoad(&vm);
    fake->define(kSupport, "getFps", "()I", JavaValue::ofInt(30));
    bridge.resetForTests();
    EXPECT_EQ(bridge.vm(), nullptr);
    // The same lookup would have succeeded before the reset, so the definitions went along with
    // the VM pointer.
    EXPECT_FALSE(bridge.findStaticMethod(kSupport, "getFps", "()I").valid());
}
