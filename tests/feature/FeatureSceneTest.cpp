/*
 * Tests what FeatureScene does for the features built on it, through a small subclass with its own
 * record. Replacing the running scene creates the subclass and starts its request; one frame lets
 * the request leave and the next brings the reply. A success passes through makeRecord() and
 * buildFromRecord(), whereas other replies end in an alert or the maintenance scene and leave no
 * record. Records write their creation and destruction into recordEvents(), from which the tests
 * read ownership and order. The access path and the reply slot are stored per scene id, so they
 * are shared by all instances of the scene and outlive them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sound/AudioManager.h"
#include "app/web/FeatureScenePaths.h"
#include "app/screens/MaintenanceScene.h"
#include "app/platform/PlatformSupport.h"
#include "app/RecordingScene.h"
#include "app/SceneTestSupport.h"
#include "app/sound/VQAudioEngine.h"
#include "app/data/VQJSON.h"
#include "app/framework/VQLayer.h"
#include "app/web/WebScene.h"
#include "engine/core/RefArray.h"
#include "feature/FeatureScene.h"

namespace {

// The path, the reply slot and the registered creator are all looked up by this one id and have to
// agree on it.
constexpr int kSceneId = scene_def::BEGINNER_MISSION_SCENE;

// What the records were told, in order.
std::vector<std::string>& recordEvents() {
    // Built on first use and shared by all records; SetUp() empties it so that a test sees its own
    // events.
    static std::vector<std::string> events;
    return events;
}

// A feature's reply record: the page to return to and one value of the reply.
class TestRecord : public engine::RefObject {
public:
    explicit TestRecord(VQJSON* json)
        : resultUrl(json->getStringByKey("RESULT_URL", "/mypage/index")), title(json->getStringByKey("TITLE")) {
        recordEvents().push_back("made " + title);
    }
    ~TestRecord() override { recordEvents().push_back("released " + title); }

    // Both texts are copies, so the record stays usable after the JSON it was read from has been
    // released.
    const std::string resultUrl;
    const std::string title;
};

// A feature scene as every feature builds one on the frame: its record from the reply, a
// contents layer and a footer from the record, and its music.
class TestFeatureScene : public FeatureScene {
public:
    // This and _json are references to the per-id storage, not copies: assigning here changes the
    // path the base class posts, and _json reads null as soon as the base class clears its slot.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(kSceneId);
    inline static VQJSON*& _json = FeatureScene::replySlot(kSceneId);
    // Has to match the key in the mapping.plist written by SetUp().
    static constexpr int kMusic = 6;

    static TestFeatureScene* create() { return engine::createWith<TestFeatureScene>(); }
    TestFeatureScene() : FeatureScene(kSceneId) {}

    // The cast is sound because makeRecord() and setTestRecord() put nothing but a TestRecord in
    // place.
    TestRecord* getTestRecord() const { return static_cast<TestRecord*>(record()); }
    // As a data setter: takes over the record, releasing the old one.
    void setTestRecord(TestRecord* r) { setRecord(r); }

    // The contents layer's end of the direction.
    void finishDirection() { returnToWebHub(getTestRecord()->resultUrl); }

    int builds = 0;

protected:
    // The reference from new passes to the scene, which releases it when the record is replaced or
    // the scene is left.
    engine::RefObject* makeRecord(VQJSON* json) override { return new TestRecord(json); }
    // Reads the record and not the reply, because the build can be repeated when the reply is
    // gone. A repeated build adds another contents layer on top of the earlier one.
    void buildFromRecord() override {
        ++builds;
        VQLayer* layer = VQLayer::create();
        // The title as layer name lets a test tell which record a layer was built from.
        layer->setName(getTestRecord()->title);
        pushContentsLayer(layer);
        addToFooterLayer(engine::Node::create());
        startMusic(kMusic);
    }
};

class FeatureSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        recordEvents().clear();
        writeTexts({"ConnectionError_Retry", "ConnectionError_Retry_Contact", "Alert_LatestVersion",
                    "Alert_MoveToStore"});
        // Declares the Java method that the store button calls, so that its calls can be counted
        // and their arguments read.
        java->define(brisel::plugin::PlatformSupport::kClass, "launchUrl", "(Ljava/lang/String;)V");
        // Written before init(), so that number 6 has its file whenever the mapping is read.
        env.writeWritable("AppData/sounds/mapping.plist",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                          "<key>6</key><string>sounds/web/bgm/result.mp3</string></dict></plist>");
        AudioManager::sharedManager()->init();
        SceneManager::sharedManager()->registerScene(scene_def::WEB_SCENE, RecordingScene::creator("web"));
        SceneManager::sharedManager()->registerScene(kSceneId, [] { return static_cast<VQScene*>(TestFeatureScene::create()); });
        TestFeatureScene::_accessUrl = "mission/list/2";
    }

    // Opens the scene as the web hub does and lets its request leave and come back.
    TestFeatureScene* open(int frames = 2) {
        // Replies have to be registered beforehand, since replace() starts the request. Two frames
        // are the least that bring the reply back.
        SceneManager::sharedManager()->replace(kSceneId);
        frame(frames);
        return scene();
    }
    static TestFeatureScene* scene() {
        // Null once another scene has taken over, so the helpers built on it need the feature
        // scene to be running.
        return dynamic_cast<TestFeatureScene*>(engine::Director::shared().runningScene());
    }
    // Returns null after a recorded failure when there is not exactly one alert, because a fatal
    // ASSERT is not possible in a function that returns a value.
    VQAlertLayer* onlyAlert() const {
        auto shown = alertsIn(scene());
        EXPECT_EQ(shown.size(), 1u);
        return shown.size() == 1 ? shown[0] : nullptr;
    }
    static size_t contentsLayers(TestFeatureScene* s) { return s->getContentsLayerStack()->count(); }
};

TEST_F(FeatureSceneTest, PostsItsPathWithTheIndicatorShown) {
    answer("mission/list/2", R"({"error_cd":100000})");
    SceneManager::sharedManager()->replace(kSceneId);
    EXPECT_TRUE(progress);  // the scene is made, and its request started, inside replace()
    // The request is started but not yet sent after replace(); this frame sends it.
    frame();
    EXPECT_EQ(sentTo("mission/list/2").body, "ldata=TOKEN64&ver=0.0.0&type=2&size=l");
    EXPECT_EQ(sentTo("mission/list/2").tag, "POST mission/list/2");
}

TEST_F(FeatureSceneTest, SuccessBuildsTheSceneFromItsRecordAndForgetsTheReply) {
    answer("mission/list/2", R"({"error_cd":100000,"TITLE":"missions","RESULT_URL":"mission/top/1"})");
    TestFeatureScene* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(progress);
    ASSERT_NE(s->getTestRecord(), nullptr);
    EXPECT_EQ(s->getTestRecord()->title, "missions");
    // The slot is emptied once the record is made, so whatever the scene needs later has to be in
    // the record.
    EXPECT_EQ(TestFeatureScene::_json, nullptr);
    EXPECT_EQ(s->builds, 1);
    EXPECT_EQ(contentsLayers(s), 1u);
    EXPECT_EQ(s->getFooterLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(VQAudioEngine::sharedInstance()->bgmFilePath(), "sounds/web/bgm/result.mp3");
    EXPECT_TRUE(alertsIn(s).empty());
}

TEST_F(FeatureSceneTest, SuccessWithoutOtherKeysBuildsFromTheRecordDefaults) {
    answer("mission/list/2", R"({"error_cd":100000})");
    TestFeatureScene* s = open();
    ASSERT_NE(s->getTestRecord(), nullptr);
    EXPECT_EQ(s->getTestRecord()->resultUrl, "/mypage/index");
    EXPECT_EQ(s->builds, 1);
}

TEST_F(FeatureSceneTest, FinishedDirectionReturnsToThePageTheReplyNames) {
    answer("mission/list/2", R"({"error_cd":100000,"TITLE":"t","RESULT_URL":"mission/top/1"})");
    TestFeatureScene* s = open();
    s->finishDirection();
    EXPECT_EQ(WebScene::_accessUrl, "mission/top/1");
    EXPECT_EQ(lastSceneRequest(), scene_def::WEB_SCENE);
}

// A reply and the alert it leaves the scene with.
struct ReplyCase {
    // At most one of json and raw is set; which of them is null decides how the reply is served.
    const char* name;
    const char* json;  // Base64-encoded for the server; null: the raw body
    const char* raw;   // null too: a failed transfer
    const char* message;
};

// Codes 0 and 1 are refused like any unknown code; 100000 is the success code. 999998 is left out
// because it leads to the maintenance scene and shows no alert. The message for a newer app puts
// the store's name before each of its two texts.
const ReplyCase kRefusals[] = {
    {"empty object", "{}", nullptr, "ConnectionError_Retry_Contact"},
    {"empty body", nullptr, "", "ConnectionError_Retry_Contact"},
    {"not Base64", nullptr, "***", "ConnectionError_Retry_Contact"},
    {"not JSON", nullptr, "e2JhZA==", "ConnectionError_Retry_Contact"},  // "{bad"
    {"missing code", R"({"TITLE":"x"})", nullptr, "ConnectionError_Retry_Contact"},
    {"code 0", R"({"error_cd":0})", nullptr, "ConnectionError_Retry_Contact"},
    {"code 1", R"({"error_cd":1})", nullptr, "ConnectionError_Retry_Contact"},
    {"other code", R"({"error_cd":300001})", nullptr, "ConnectionError_Retry_Contact"},
    {"newer app", R"({"error_cd":999996})", nullptr,
     "Google PlayStoreAlert_LatestVersionGoogle PlayStoreAlert_MoveToStore"},
    {"failed transfer", nullptr, nullptr, "ConnectionError_Retry"},
};

TEST_F(FeatureSceneTest, EveryOtherReplyLeavesAnAlertAndNoRecord) {
    for (const ReplyCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        // The framework sets up once per test, so each case replaces the fixture to start without
        // the alerts and answers of the one before.
        TearDown();
        SetUp();
        // The choice rests on null and not on emptiness: the "empty body" case has a non-null raw
        // string and is served as a reply, while two nulls mean a failed transfer.
        if (c.json)
            answer("mission/list/2", c.json);
        else if (c.raw)
            answerRaw("mission/list/2", c.raw);
        else
            failTransfer("mission/list/2");
        TestFeatureScene* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(progress);
        EXPECT_FALSE(s->hasRecord());
        EXPECT_EQ(s->builds, 0);
        EXPECT_EQ(messageOf(onlyAlert()), c.message);
    }
}

TEST_F(FeatureSceneTest, ContactAlertLeadsToTheTitle) {
    answer("mission/list/2", R"({"error_cd":5})");
    open();
    VQAlertLayer* contact = onlyAlert();
    ASSERT_NE(contact, nullptr);
    // The alert has an OK button and no close button, so its one way out is the title scene.
    EXPECT_NE(contact->getOkItem(), nullptr);
    EXPECT_EQ(contact->getCloseItem(), nullptr);
    pressOk(contact);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

TEST_F(FeatureSceneTest, NewerAppOpensTheStoreAndRestartsAtTheAttentionScene) {
    answer("mission/list/2", R"({"error_cd":999996})");
    open();
    // Music is started first so that the check below can show that opening the store stops it.
    VQAudioEngine::sharedInstance()->setBgmChangeFilePath("sounds/web/bgm/home.mp3");
    VQAudioEngine::sharedInstance()->playSetBgm();
    pressOk(onlyAlert());
    // Fatal on purpose: the next line indexes the first call.
    ASSERT_EQ(java->callsTo("launchUrl").size(), 1u);
    EXPECT_EQ(java->callsTo("launchUrl")[0].args.at(0).asString(), "market://details?id=com.halvex.grenmoorTales");
    EXPECT_FALSE(VQAudioEngine::sharedInstance()->isBgmPlaying());
    EXPECT_EQ(lastSceneRequest(), scene_def::ATTENTION_SCENE);
}

TEST_F(FeatureSceneTest, MaintenanceKeepsTheReplyForTheMaintenanceScene) {
    answer("mission/list/2", R"({"error_cd":999998,"message":"until noon"})");
    TestFeatureScene* s = open();
    EXPECT_EQ(lastSceneRequest(), scene_def::MAINTENANCE_SCENE);
    // The maintenance scene takes its message from this reply, so it has to outlast the request
    // and make no record.
    ASSERT_NE(MaintenanceScene::getDownloadJsonList(), nullptr);
    EXPECT_EQ(MaintenanceScene::getDownloadJsonList()->getStringByKey("message"), "until noon");
    EXPECT_FALSE(s->hasRecord());
    EXPECT_TRUE(alertsIn(s).empty());
}

TEST_F(FeatureSceneTest, RetryPostsTheSamePathAgainWithTheIndicator) {
    failTransfer("mission/list/2");
    open();
    // The failure registered above still applies, so this retry fails as well and raises a fresh
    // alert.
    pressOk(onlyAlert());
    EXPECT_TRUE(progress);
    frame(2);
    EXPECT_EQ(sendsTo("mission/list/2"), 2);
    EXPECT_FALSE(progress);
    EXPECT_EQ(messageOf(onlyAlert()), "ConnectionError_Retry");  // a second failure, a second alert

    // Replaces the failure before the button is pressed, so the third request succeeds.
    answer("mission/list/2", R"({"error_cd":100000,"TITLE":"second try"})");
    pressOk(onlyAlert());
    frame(2);
    EXPECT_EQ(sendsTo("mission/list/2"), 3);
    ASSERT_NE(scene()->getTestRecord(), nullptr);
    EXPECT_EQ(scene()->getTestRecord()->title, "second try");
}

TEST_F(FeatureSceneTest, LayerHookRebuildsFromTheRetainedRecordAfterTheReplyIsGone) {
    answer("mission/list/2", R"({"error_cd":100000,"TITLE":"kept"})");
    TestFeatureScene* s = open();
    ASSERT_NE(s, nullptr);
    frame(3);  // the reply of the request is long released
    // The new layer id is acted on in the scene's update, so that has to be scheduled for the
    // frames below to have an effect.
    s->scheduleUpdate();
    s->changeRunningLayerId(FeatureScene::LAYER_BUILD);
    frame(2);
    // Two frames pass but one build is added, because the scene moves on to LAYER_RUN after
    // building.
    EXPECT_EQ(s->builds, 2);
    EXPECT_EQ(sendsTo("mission/list/2"), 1);
    // One creation and no release: the second build used the same record and no new request.
    EXPECT_EQ(recordEvents(), (std::vector<std::string>{"made kept"}));
    ASSERT_EQ(contentsLayers(s), 2u);
    EXPECT_EQ(static_cast<VQLayer*>(s->getContentsLayerStack()->last())->getName(), "kept");
    EXPECT_EQ(s->getRunningLayerId(), FeatureScene::LAYER_RUN);
}

TEST_F(FeatureSceneTest, LayerHookWithoutARecordPostsAgainWithoutTheIndicator) {
    failTransfer("mission/list/2");
    TestFeatureScene* s = open();
    s->scheduleUpdate();
    s->changeRunningLayerId(FeatureScene::LAYER_BUILD);
    // Set before the next frame, so that the request posted by the hook meets a success where the
    // first one failed.
    answer("mission/list/2", R"({"error_cd":100000,"TITLE":"late"})");
    frame();
    // Unlike the retry button, the hook posts without bringing the indicator up.
    EXPECT_FALSE(progress);
    frame(2);
    EXPECT_EQ(sendsTo("mission/list/2"), 2);
    ASSERT_NE(s->getTestRecord(), nullptr);
    EXPECT_EQ(s->getTestRecord()->title, "late");
}

TEST_F(FeatureSceneTest, SetterReleasesTheRecordItReplaces) {
    answer("mission/list/2", R"({"error_cd":100000,"TITLE":"first"})");
    TestFeatureScene* s = open();
    VQJSON* json = VQJSON::createWithJSONString(R"({"TITLE":"second"})");
    auto* second = new TestRecord(json);
    // The setter takes over the reference from new, so the test does not release it.
    s->setTestRecord(second);
    s->setTestRecord(second);  // the same record again changes nothing
    // The first record goes when it is replaced; the second has no release entry, as setting the
    // same record twice must not drop it.
    EXPECT_EQ(recordEvents(), (std::vector<std::string>{"made first", "made second", "released first"}));
    EXPECT_EQ(s->getTestRecord(), second);
}

TEST_F(FeatureSceneTest, LeavingReleasesTheRecordAndEmptiesTheTextureCache) {
    answer("mission/list/2", R"({"error_cd":100000,"TITLE":"gone"})");
    TestFeatureScene* s = open();
    // Without this reference the scene could be destroyed by the change, and hasRecord() below
    // would read a dead object.
    engine::RetainGuard keep(s);
    s->finishDirection();
    frame();
    EXPECT_EQ(recordEvents(), (std::vector<std::string>{"made gone", "released gone"}));
    EXPECT_FALSE(s->hasRecord());
    EXPECT_FALSE(engine::Journal::shared().find("texture", "removeAll").empty());
}

TEST_F(FeatureSceneTest, ReplyAfterTheSceneHasGoneReachesNobody) {
    answer("mission/list/2", R"({"error_cd":100000,"TITLE":"late"})");
    SceneManager::sharedManager()->replace(kSceneId);
    frame();  // the request has left; the hub takes over before the reply arrives
    FeatureScene::returnToWebHub("");
    // Leaves ample frames for the reply to come in after the hub has taken over.
    frame(3);
    // No record was made at all, not merely made and released, since either would have left an
    // entry.
    EXPECT_TRUE(recordEvents().empty());
    EXPECT_EQ(TestFeatureScene::_json, nullptr);
}

}  // namespace
