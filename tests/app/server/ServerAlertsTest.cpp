/*
 * Checks the alerts shown for server replies and where their buttons lead. SampleOwnerLayer plays
 * a screen that sends the version check: the scripted transport answers, onReply sorts the
 * outcome, and ServerAlerts puts an alert on the layer or a scene is requested. The fixture
 * supplies the pictures and texts the alerts use, taps their buttons through the touch dispatcher
 * and reads the last scene asked of SceneManager. Sounds are read back from the journal and the
 * store call from the fake Java side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/DownloadScene.h"
#include "app/screens/MaintenanceScene.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerAlerts.h"
#include "app/framework/VQAlertLayer.h"
#include "app/server/VQHttpConnectionVersion.h"
#include "app/framework/VQLayer.h"
#include "app/framework/VQScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/gfx/ImageWriter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Plist.h"
#include "engine/testing/Journal.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/MenuItem.h"
#include "app/ServerTestSupport.h"

using engine::Director;
using engine::RefPtr;

namespace {

// A version-check owner that answers every outcome the way the convention of the game API
// says: 100000 and 0 go on, 1 keeps the list for the download, 999998 is maintenance,
// 999996 asks for the newer app, any other code or an unusable reply is the contact alert,
// and a failed transfer offers the retry.
class SampleOwnerLayer : public VQLayer, public VQHttpConnectionOwner {
public:
    static SampleOwnerLayer* create() { return engine::createWith<SampleOwnerLayer>(); }

    void send() {
        // Counted before the request goes out, so a retry is visible even if no reply comes.
        ++sends;
        VQHttpConnectionVersion::createWithCallback(this, &SampleOwnerLayer::onReply)->httpConnectStart();
    }
    // Has the signature of an alert callback; the node is not needed, and a retry is simply a new
    // request.
    void retry(engine::Node*) { send(); }

    void onReply(engine::HttpClient*, engine::HttpResponse* response) {
        ServerReply reply(response);
        // The order of the checks matters. A failed transfer is sorted out first because it offers
        // a retry, while a reply that arrived but cannot be used leads to the contact alert. The
        // code is read only after it is known to exist.
        if (reply.transferFailed()) {
            ServerAlerts::showRetry(this, VQNodeCallback(this, &SampleOwnerLayer::retry));
            return;
        }
        if (!reply.isAnswered() || !reply.hasErrorCode()) {
            ServerAlerts::showContact(this);
            return;
        }
        switch (reply.errorCode()) {
            case ServerReply::CODE_SUCCESS:
            case ServerReply::CODE_NOTHING_TO_DOWNLOAD:
                ++successes;
                break;
            case ServerReply::CODE_DOWNLOAD_LIST:
                // The list is stored before the scene change is requested, so it is in place when
                // the download scene opens.
                DownloadScene::setDownloadList(reply.createJson());
                SceneManager::sharedManager()->replace(scene_def::DOWNLOAD_SCENE);
                break;
            case ServerReply::CODE_MAINTENANCE:
                ServerAlerts::showMaintenance(reply);
                break;
            case ServerReply::CODE_APP_UPDATE_REQUIRED:
                // The callback captures nothing, so it does not depend on this layer still being
                // there when the button is tapped.
                ServerAlerts::showStore(this, VQNodeCallback([](engine::Node*) { ServerAlerts::openStoreAndRestart(); }));
                break;
            default:
                ServerAlerts::showContact(this);
        }
    }

    int sends = 0;
    int successes = 0;
};

// Builds a running scene with the owner layer on it, so that alerts have a parent and receive
// touches as they would in the app.
class ServerAlertsTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        for (const char* picture : {"images/common/loading_win.png", "images/battle/btn_b.png", "images/battle/btn_r.png"}) {
            env.writeAsset(picture, "");
            // The empty file written just before is replaced at the same path by a real white
            // picture of 200 by 80, which gives the buttons a size that can be tapped.
            ASSERT_TRUE(engine::ImageWriter::writePng(env.assetRoot() + picture, 200, 80, engine::Rgba8{255, 255, 255, 255}));
        }
        // The store texts begin with a space because the name of the store is put directly before
        // them; one of them also ends with a space to separate the next sentence.
        engine::RefDict* texts = engine::RefDict::create();
        for (auto [key, text] : {std::pair{"VQAlertLayer_001", "OK"}, {"VQAlertLayer_002", "Cancel"},
                                 {"ConnectionError_Retry", "Retry?"}, {"ConnectionError_Retry_Confirm", "Retry now?"},
                                 {"ConnectionError_Retry_Contact", "Please contact us."},
                                 {"Alert_LatestVersion", " has a newer version. "}, {"Alert_MoveToStore", " opens now."}})
            texts->set(key, engine::StringValue::create(text));
        env.writeAsset("localize/.keep", "");
        ASSERT_TRUE(engine::Plist::dictToFile(texts, env.assetRoot() + "localize/strings_jp.plist"));
        // Declares the Java method so that a call to it is recorded and can be read back with
        // callsTo().
        java->define("org/vq/support/PlatformSupport", "launchUrl", "(Ljava/lang/String;)V");

        scene = VQScene::create();
        owner = SampleOwnerLayer::create();
        scene->pushContentsLayer(owner.get());
        Director::shared().runWithScene(scene.get());
        // One frame is stepped so that the scene is running before a test sends or taps anything.
        frame();
    }

    VQAlertLayer* alert() const {
        VQAlertLayer* found = nullptr;
        // The loop goes on after a match, so of several alerts the last child is returned.
        for (engine::Node* child : owner->getChildren())
            if (auto* a = dynamic_cast<VQAlertLayer*>(child)) found = a;
        return found;
    }
    std::string alertText() const {
        VQAlertLayer* a = alert();
        // A placeholder text instead of a null pointer lets a comparison fail with a readable
        // message.
        return a && a->getMessageLabel() ? a->getMessageLabel()->getString() : "<no alert>";
    }
    static std::string caption(const engine::MenuItem* item) {
        auto* label = item ? dynamic_cast<engine::TextLabel*>(item->getChildByTag(VQAlertLayer::CAPTION_TAG)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    void tapOk() {
        // ASSERT leaves just this helper, not the test that called it, but it keeps the next line
        // from using a null alert.
        ASSERT_NE(alert(), nullptr);
        // The tap goes through the dispatcher at the button's own position, so touch handling is
        // tested along with the callback.
        engine::TouchDispatcher::shared().tap(alert()->getOkItem()->getPosition());
    }
    int requested() const { return SceneManager::sharedManager()->lastRequestedSceneId(); }
    void checkWith(const engine::ScriptedReply& reply) {
        // The reply is registered before sending. Two frames are then stepped so that it has
        // reached onReply when the caller looks at the result.
        transport->on(engine::HttpMethod::Post, url("ver/cf"), reply);
        owner->send();
        frame(2);
    }

    RefPtr<VQScene> scene;
    RefPtr<SampleOwnerLayer> owner;
};

TEST_F(ServerAlertsTest, TextsFollowTheConvention) {
    EXPECT_EQ(ServerAlerts::retryText(), "Retry?");
    EXPECT_EQ(ServerAlerts::retryText(ServerAlerts::Style::CONFIRM), "Retry now?");
    // The code follows the text after a line that holds a single space. Negative codes are printed
    // with their sign.
    EXPECT_EQ(ServerAlerts::codeText(999995), "Retry?\n \nerror:999995");
    EXPECT_EQ(ServerAlerts::codeText(-1, ServerAlerts::Style::CONFIRM), "Retry now?\n \nerror:-1");
    EXPECT_EQ(ServerAlerts::contactText(), "Please contact us.");
    // The store name is used twice, once before each of the two texts set up in the fixture.
    EXPECT_EQ(ServerAlerts::storeText(), "Google PlayStore has a newer version. Google PlayStore opens now.");
}

TEST_F(ServerAlertsTest, TheConfirmingStyleAddsAButtonThatOnlyCloses) {
    int retries = 0;
    VQAlertLayer* plain = ServerAlerts::showCode(owner.get(), 7, VQNodeCallback([&](engine::Node*) { ++retries; }));
    EXPECT_EQ(plain->getCloseItem(), nullptr);
    // The first alert must not take the tap that is meant for the second one.
    plain->disableTouch();
    VQAlertLayer* confirm = ServerAlerts::showRetry(owner.get(), VQNodeCallback([&](engine::Node*) { ++retries; }),
                                                    ServerAlerts::Style::CONFIRM);
    ASSERT_NE(confirm->getCloseItem(), nullptr);
    EXPECT_EQ(caption(confirm->getCloseItem()), "Cancel");
    engine::TouchDispatcher::shared().tap(confirm->getCloseItem()->getPosition());
    // alert() looks through all children of the owner, so null means that neither of the two
    // alerts is left there.
    EXPECT_EQ(alert(), nullptr);
    // Both alerts count into the same variable, so zero proves that closing ran neither callback.
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(transport->requestCount(), 0u);
}

TEST_F(ServerAlertsTest, SuccessCodesGoOnWithoutAnAlert) {
    for (const char* json : {R"({"error_cd":100000})", R"({"error_cd":0})"}) {
        checkWith(engine::ScriptedReply::respond(200, encoded(json)));
        EXPECT_EQ(alert(), nullptr) << json;
    }
    // The owner is the same for both replies, so its count adds up to 2.
    EXPECT_EQ(owner->successes, 2);
}

TEST_F(ServerAlertsTest, ADownloadListIsKeptForTheDownloadScene) {
    checkWith(engine::ScriptedReply::respond(200, encoded(R"({"error_cd":1,"list":["a.zip"]})")));
    ASSERT_NE(DownloadScene::getDownloadList(), nullptr);
    // The whole reply is kept, the error code included, and not just the list.
    EXPECT_EQ(DownloadScene::getDownloadList()->getIntegerByKey("error_cd"), 1);
    EXPECT_EQ(requested(), scene_def::DOWNLOAD_SCENE);
}

TEST_F(ServerAlertsTest, MaintenanceKeepsTheReplyAndOpensSceneFive) {
    checkWith(engine::ScriptedReply::respond(200, encoded(R"({"error_cd":999998,"message":"until 14:00"})")));
    frame();  // the reply object is gone; the kept copy stays
    ASSERT_NE(MaintenanceScene::getDownloadJsonList(), nullptr);
    EXPECT_EQ(MaintenanceScene::getDownloadJsonList()->getStringByKey("message"), "until 14:00");
    EXPECT_EQ(requested(), scene_def::MAINTENANCE_SCENE);
    // Maintenance has its own scene, so no alert is put on the old one.
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(ServerAlertsTest, ANewerAppOpensTheStoreAndStartsOver) {
    checkWith(engine::ScriptedReply::respond(200, encoded(R"({"error_cd":999996})")));
    EXPECT_EQ(alertText(), ServerAlerts::storeText());
    EXPECT_EQ(caption(alert()->getOkItem()), "OK") << "default caption";
    // Music is started so that the check after the tap can show it was stopped by the restart.
    engine::AudioEngine::shared().playMusic("sounds/web/bgm/top.mp3", true);
    tapOk();
    auto calls = java->callsTo("launchUrl");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.at(0).asString(), "market://details?id=com.halvex.grenmoorTales");
    EXPECT_FALSE(engine::AudioEngine::shared().isMusicPlaying());
    // Starting over means the attention scene, not the title scene that the contact alert leads
    // to.
    EXPECT_EQ(requested(), scene_def::ATTENTION_SCENE);
}

TEST_F(ServerAlertsTest, TheStoreAlertAloneOnlyOpensTheStore) {
    ServerAlerts::showStore(owner.get());
    tapOk();
    EXPECT_EQ(java->callsTo("launchUrl").size(), 1u);
    // 0 means that no scene was requested. The restart in the test above comes from the callback
    // given there, not from the store alert itself.
    EXPECT_EQ(requested(), 0);
}

TEST_F(ServerAlertsTest, OtherCodesAndUnusableRepliesLeadBackToTheTitle) {
    // The first two are well-formed replies with codes the owner has no case for. The others lack
    // a code, are no JSON object, are not base64, break off inside the JSON or are empty. All must
    // end in the same alert.
    const std::string unusable[] = {encoded(R"({"error_cd":999995})"), encoded(R"({"error_cd":1234})"),
                                    encoded(R"({"is_new":true})"),    encoded("{}"),
                                    encoded("[1,2]"),                 "%%%not-base64%%%",
                                    encoded("{\"error_cd\":"),        ""};
    for (const auto& body : unusable) {
        SCOPED_TRACE(body);
        // Clears the title request of the previous round, which would otherwise satisfy the scene
        // check below even if this tap did nothing.
        SceneManager::sharedManager()->resetForTests();
        // The journal is emptied for the same reason: exactly one sound is expected from each
        // round.
        engine::Journal::shared().clear();
        checkWith(engine::ScriptedReply::respond(200, body));
        EXPECT_EQ(alertText(), "Please contact us.");
        // The contact alert sets its own caption with a space in it, which differs from the
        // default "OK" of the text table.
        EXPECT_EQ(caption(alert()->getOkItem()), "O K");
        tapOk();
        EXPECT_EQ(alert(), nullptr);
        EXPECT_EQ(requested(), scene_def::TITLE_SCENE);
        auto effects = engine::Journal::shared().find("audio", "playEffect");
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].field("path"), ServerAlerts::kClickSound);
    }
}

TEST_F(ServerAlertsTest, AContactAlertMayKeepItsDefaultCaptionAndItsOwnAction) {
    int closed = 0;
    // The given action takes the place of the way back to the title, so no scene is requested
    // below. The last argument keeps the default caption.
    ServerAlerts::showContact(owner.get(), VQNodeCallback([&](engine::Node*) { ++closed; }), true);
    EXPECT_EQ(caption(alert()->getOkItem()), "OK");
    tapOk();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(requested(), 0);
}

TEST_F(ServerAlertsTest, AFailedTransferOffersARetryThatSendsANewRequest) {
    // The replies are used in order: the first request fails and the second gets code 0.
    transport->on(engine::HttpMethod::Post, url("ver/cf"),
                  {engine::ScriptedReply::fail(), engine::ScriptedReply::respond(200, encoded(R"({"error_cd":0})"))});
    owner->send();
    frame(2);
    EXPECT_EQ(alertText(), "Retry?");
    // Still one request after the failure, so nothing is sent again until the player taps.
    EXPECT_EQ(transport->requestCount(), 1u);
    tapOk();
    frame(2);
    EXPECT_EQ(owner->sends, 2);
    ASSERT_EQ(transport->requestCount(), 2u);
    // The retry builds a new connection, and its body must equal the first one.
    EXPECT_EQ(transport->requests()[1].body, transport->requests()[0].body);
    EXPECT_EQ(owner->successes, 1);
    EXPECT_EQ(alert(), nullptr);
}

}  // namespace
