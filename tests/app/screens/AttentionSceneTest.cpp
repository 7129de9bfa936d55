/*
 * Runs the attention scene in half-second frames against a scripted transport, and watches what it
 * sends, stores and requests next. start() makes the scene the first one, halfSecond() lets
 * requests and time advance together, and titleRequested() reads the scene manager's last request.
 * The scene moves on to the title when more than three seconds have passed and no first-launch
 * request is pending, so the tests vary one of the two and hold the other. The remaining tests
 * cover how the device id enters the request path, the sound warm-up on the first frame and push
 * registration. Settings, director and scene manager are shared state, so a test that builds
 * several scenes must reset them in between.
 */
#include <gtest/gtest.h>

#include "app/screens/AttentionScene.h"
#include "app/launch/GameScenes.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "engine/director/Director.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/Transition.h"
#include "engine/platform/Plist.h"
#include "engine/testing/Journal.h"
#include "app/ServerTestSupport.h"

using engine::Director;

namespace {

class AttentionSceneTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        GameScenes::registerAll();
        // A plain scene stands in for the title, which would read its scene files.
        SceneManager::sharedManager()->registerScene(scene_def::TITLE_SCENE, [] { return VQScene::create(); });
    }

    // Returns null, with a failure recorded, when the registered scene is of another type.
    AttentionScene* start() {
        auto* scene = dynamic_cast<AttentionScene*>(SceneManager::sharedManager()->setFirst(scene_def::ATTENTION_SCENE));
        EXPECT_NE(scene, nullptr);
        return scene;
    }

    // Half-second frames, so elapsed times are exact.
    void halfSecond(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The client is drained on both sides of the step: first so that this frame sees
            // replies already due, then so that a request started in the frame is finished before
            // the test looks.
            engine::HttpClient::shared().waitIdle();
            Director::shared().step(0.5f);
            engine::HttpClient::shared().waitIdle();
        }
    }

    bool titleRequested() const { return SceneManager::sharedManager()->lastRequestedSceneId() == scene_def::TITLE_SCENE; }
};

TEST_F(AttentionSceneTest, WithAnAccountTheTitleFollowsOnceMoreThanThreeSecondsPassed) {
    // The reference keeps the scene alive after the switch, since its elapsed time is read once
    // more at the end.
    engine::RefPtr<AttentionScene> scene(start());
    // Six frames of 0.5 s give exactly 3.0 s, the last value that must not trigger the switch; the
    // seventh gives 3.5 s and does.
    halfSecond(6);
    EXPECT_FLOAT_EQ(scene->getElapsedTime(), 3.0f);
    EXPECT_FALSE(titleRequested()) << "exactly 3 s is not enough";
    EXPECT_EQ(transport->requestCount(), 0u) << "no first-launch check with an account";
    halfSecond();
    ASSERT_TRUE(titleRequested());
    // The pending scene is the transition that wraps the title, not the title itself, hence the
    // cast.
    auto* fade = dynamic_cast<engine::Transition*>(Director::shared().pendingScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->kind(), engine::TransitionKind::Fade);
    EXPECT_EQ(fade->color(), engine::colors::white);
    EXPECT_FLOAT_EQ(fade->duration(), 0.5f);
    halfSecond(2);
    EXPECT_FLOAT_EQ(scene->getElapsedTime(), 3.5f) << "the update stops after the switch";
}

TEST_F(AttentionSceneTest, AFirstLaunchWaitsForTheServerEvenAfterThreeSeconds) {
    // This setting decides whether the check is sent: the first test leaves it alone and sees no
    // request.
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
    transport->on(engine::HttpMethod::Post, url("elinej/isnew/UID42"),
                  engine::ScriptedReply::respond(200, encoded(R"({"error_cd":100000,"is_new":true})"), 12));
    engine::RefPtr<AttentionScene> scene(start());
    // Ten frames are 5 s, well past the limit, so only the open request can be holding the title
    // back.
    halfSecond(10);
    EXPECT_GT(scene->getElapsedTime(), 3.0f);
    EXPECT_TRUE(scene->isRequestPending());
    EXPECT_FALSE(titleRequested());
    EXPECT_EQ(sentTo("elinej/isnew/UID42").body, "ldata=&ver=0.0.0&type=2&size=l");
    // Bounded at 20 frames, so a reply that never arrives fails the next check instead of hanging
    // the test.
    for (int i = 0; i < 20 && scene->isRequestPending(); ++i) halfSecond();
    EXPECT_FALSE(scene->isRequestPending());
    EXPECT_TRUE(GameSettings::getBool(GameSettings::EEAF_NEW_FLG));
    // The switch is decided in the scene's update, so one more frame runs after the reply was
    // taken in.
    halfSecond();
    EXPECT_TRUE(titleRequested());
}

TEST_F(AttentionSceneTest, AFailedFirstLaunchCheckStillMovesOn) {
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
    failTransfer("elinej/isnew/UID42");
    start();
    // Seven frames are 3.5 s: the failed check adds no waiting time of its own.
    halfSecond(7);
    EXPECT_TRUE(titleRequested());
    EXPECT_FALSE(GameSettings::getBool(GameSettings::EEAF_NEW_FLG));
}

struct NewFlagCase {
    const char* reply;  // JSON, or raw text when not starting with "{"
    bool setsFlag;
};

const NewFlagCase kNewFlags[] = {
    {R"({"error_cd":100000,"is_new":true})", true},
    {R"({"error_cd":100000,"is_new":1})", true},
    {R"({"error_cd":100000,"is_new":2.5})", true},
    {R"({"error_cd":100000,"is_new":"1"})", true},
    {R"({"error_cd":100000,"is_new":"true"})", true},
    {R"({"error_cd":100000,"is_new":false})", false},
    {R"({"error_cd":100000,"is_new":0.5})", false},
    {R"({"error_cd":100000,"is_new":"yes"})", false},
    {R"({"error_cd":100000})", false},
    {R"({"error_cd":999998,"is_new":true})", false},
    {R"({"is_new":true})", false},
    {"{}", false},
    {"not json", false},
};

TEST_F(AttentionSceneTest, OnlyASuccessfulNewInstallAnswerSetsTheFlag) {
    for (const auto& c : kNewFlags) {
        SCOPED_TRACE(c.reply);
        // Cleared for each row, or the true left by an earlier row would hide a flag that was
        // wrongly not set.
        GameSettings::setBool(GameSettings::EEAF_NEW_FLG, false);
        GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
        answer("elinej/isnew/UID42", c.reply);
        // The last requested scene would survive from the row before and make titleRequested()
        // true at once, so both singletons are reset and the setup of SetUp is repeated.
        Director::shared().resetForTests();
        SceneManager::sharedManager()->resetForTests();
        GameScenes::registerAll();
        SceneManager::sharedManager()->registerScene(scene_def::TITLE_SCENE, [] { return VQScene::create(); });
        useFrame(640, 960);
        engine::RefPtr<AttentionScene> scene(start());
        halfSecond(2);
        EXPECT_FALSE(scene->isRequestPending());
        EXPECT_EQ(GameSettings::getBool(GameSettings::EEAF_NEW_FLG), c.setsFlag);
        // Together with the two frames above this makes 4 s, enough to pass the limit.
        halfSecond(6);
        EXPECT_TRUE(titleRequested()) << "no alert, no retry";
    }
}

// Letters, digits, dot, underscore and hyphen stay as they are; other bytes become a percent sign
// and two upper-case hex digits. The encoding works on bytes, so a two-byte UTF-8 letter gives two
// escapes. An escaped slash keeps the id a single path segment.
TEST_F(AttentionSceneTest, TheDeviceIdIsPercentEncodedInThePath) {
    EXPECT_EQ(AttentionScene::firstLaunchPath("a1B2.c_d-e"), "elinej/isnew/a1B2.c_d-e");
    EXPECT_EQ(AttentionScene::firstLaunchPath("ab:c/d e?x=1&y#z"), "elinej/isnew/ab%3Ac%2Fd%20e%3Fx%3D1%26y%23z");
    EXPECT_EQ(AttentionScene::firstLaunchPath("\xC3\xA9%\\.."), "elinej/isnew/%C3%A9%25%5C..");
    EXPECT_EQ(AttentionScene::firstLaunchPath(""), "elinej/isnew/");

    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, "");
    // The id is supplied by the Java side; this one would climb out of the path if its slashes
    // were sent unescaped.
    java->define("org/vq/support/PlatformSupport", "getUniqueID", "()Ljava/lang/String;",
                 engine::JavaValue::ofString("id/../../steal?x"));
    start();
    halfSecond();
    ASSERT_EQ(transport->requestCount(), 1u);
    EXPECT_EQ(transport->requests().front().url, url("elinej/isnew/id%2F..%2F..%2Fsteal%3Fx"));
}

TEST_F(AttentionSceneTest, TheFirstFrameWarmsUpTheWebEffectsOnly) {
    engine::RefDict* mapping = engine::RefDict::create();
    mapping->set("1", engine::StringValue::create("sounds/web/se/dec.mp3"));
    mapping->set("2", engine::StringValue::create("sounds/app/se/hit.mp3"));
    mapping->set("3", engine::StringValue::create("sounds/web/bgm/home.mp3"));
    // Puts the sounds folder in place before the plist is written into it.
    env.writeAsset("sounds/.keep", "");
    ASSERT_TRUE(engine::Plist::dictToFile(mapping, env.assetRoot() + "sounds/mapping.plist"));
    start();
    // Cleared after the start, so that only preloads made during the frames are counted.
    engine::Journal::shared().clear();
    // Three frames and a single preload show that it is not repeated. Of the three entries only
    // number 1 lies below sounds/web/se/; number 2 is an app effect and number 3 is web music.
    halfSecond(3);
    auto preloads = engine::Journal::shared().find("audio", "preloadEffect");
    ASSERT_EQ(preloads.size(), 1u) << "once, on the first frame";
    EXPECT_EQ(preloads[0].field("path"), "sounds/web/se/dec.mp3");
}

TEST_F(AttentionSceneTest, PushRegistrationOnlyWithAKnownUser) {
    java->define("com/halvex/grenmoorTales/Pommelin", "sGcmRegister", "()V");
    start();
    EXPECT_TRUE(java->callsTo("sGcmRegister").empty());
    GameSettings::setString(GameSettings::USER_ID, "M1");
    // Registration happens while the scene is built, so creating a second one is enough; it need
    // not be shown.
    ASSERT_NE(AttentionScene::create(), nullptr);
    EXPECT_EQ(java->callsTo("sGcmRegister").size(), 1u);
}

}  // namespace
