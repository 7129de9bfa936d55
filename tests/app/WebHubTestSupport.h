#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeBattleHousekeeping.h"
#include "ServerTestSupport.h"
#include "app/web/GRWebLayer.h"
#include "app/platform/JavaCall.h"
#include "app/platform/PlatformSupport.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQAlertLayer.h"
#include "app/web/WebScene.h"
#include "engine/bridge/WebView.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/platform/Plist.h"
#include "engine/testing/Journal.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/MenuItem.h"

// The web hub running as scene 3 (or 6) on a scripted server, with an activity that keeps
// the progress indicator's state, a battle system whose answers the test chooses and a
// localisation table whose texts are their own keys.
class WebHubTest : public ServerTest {
protected:
    static constexpr const char* kActivity = JavaCall::kActivityClass;
    static constexpr const char* kSupport = brisel::plugin::PlatformSupport::kClass;

    void SetUp() override {
        ServerTest::SetUp();
        battle = std::make_unique<FakeBattleHousekeeping>();
        battle->install();
        java->define(kActivity, "progressShow", "()V", [this](const engine::JavaArgs&) {
            progress = "full";
            return engine::JavaValue();
        });
        java->define(kActivity, "miniProgressShow", "()V", [this](const engine::JavaArgs&) {
            progress = "small";
            return engine::JavaValue();
        });
        java->define(kActivity, "progressFinish", "()V", [this](const engine::JavaArgs&) {
            progress.clear();
            return engine::JavaValue();
        });
        java->define(kActivity, "isProgressShow", "()Z",
                     [this](const engine::JavaArgs&) { return engine::JavaValue::ofBool(!progress.empty()); });
        java->define(kActivity, "glSurfaceViewVisible", "()V");
        java->define(kSupport, "launchUrl", "(Ljava/lang/String;)V");
        java->define(kSupport, "vibrate", "(Ljava/lang/String;)V");
        java->define(kSupport, "openMailer", "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V");
        writeTexts({"ConnectionError_Retry", "ConnectionError_Retry_Contact", "GRWebLayer_001"});
        WebScene::registerScenes(SceneManager::sharedManager());
    }

    void TearDown() override {
        battle.reset();
        ServerTest::TearDown();
    }

    // A localisation table in which each key's text is the key itself.
    void writeTexts(std::initializer_list<const char*> keys) {
        engine::RefDict* table = engine::RefDict::create();
        for (const char* key : keys) table->set(key, engine::StringValue::create(key));
        env.writeAsset("localize/.keep", "");
        ASSERT_TRUE(engine::Plist::dictToFile(table, env.assetRoot() + "localize/strings_jp.plist"));
    }

    // Runs the hub as the first scene and plays the frames until its web layer has
    // loaded the first page and runs.
    GRWebLayer* startHub(int sceneId = 3) {
        SceneManager::sharedManager()->setFirst(sceneId);
        frame(3);
        return hub();
    }

    GRWebLayer* hub() const {
        auto* scene = dynamic_cast<WebScene*>(engine::Director::shared().runningScene());
        return scene ? dynamic_cast<GRWebLayer*>(scene->getCurrentContentsLayer()) : nullptr;
    }
    engine::WebView* view() const { return hub() ? hub()->getWebView() : nullptr; }

    static std::string page(const std::string& path) { return ServerBaseUrl::urlForPath(path); }

    // The page's side: a server page that starts and finishes loading.
    void showPage(const std::string& url) {
        view()->simulateLoadStart(url);
        view()->simulatePageFinished(url);
    }
    void showServerPage(const std::string& path = "mypage/index") { showPage(page(path)); }
    // A link the page follows; answers whether the web view may load it.
    bool follow(const std::string& url) { return view()->simulateNavigation(url); }

    std::vector<VQAlertLayer*> alerts() const {
        std::vector<VQAlertLayer*> found;
        if (GRWebLayer* layer = hub())
            for (engine::Node* child : layer->getChildren())
                if (auto* alert = dynamic_cast<VQAlertLayer*>(child)) found.push_back(alert);
        return found;
    }
    // The message of the only alert shown; "" (and a failure) when there is not exactly one.
    std::string alertMessage() const {
        auto shown = alerts();
        EXPECT_EQ(shown.size(), 1u);
        if (shown.size() != 1 || !shown[0]->getMessageLabel()) return "";
        return shown[0]->getMessageLabel()->getString();
    }
    void pressOk() {
        auto shown = alerts();
        ASSERT_EQ(shown.size(), 1u);
        engine::RetainGuard keep(shown[0]);
        shown[0]->menuAlertOK(shown[0]->getOkItem());
    }

    int clicks() const {
        int n = 0;
        for (const auto& e : engine::Journal::shared().find("audio", "playEffect"))
            n += e.field("path").find(GRWebLayer::kClickSound) != std::string::npos;
        return n;
    }
    std::vector<std::string> launchedUrls() const {
        std::vector<std::string> urls;
        for (const auto& call : java->callsTo("launchUrl")) urls.push_back(call.args.at(0).asString());
        return urls;
    }
    // How many requests the server got on the path.
    int sendsTo(const std::string& path) const {
        int n = 0;
        for (const auto& r : transport->requests()) n += r.url == url(path);
        return n;
    }
    int lastSceneRequest() const { return SceneManager::sharedManager()->lastRequestedSceneId(); }
    // The last page the web view was asked to load, as "GET url" or "POST url".
    std::string lastLoad() const { return view() ? view()->loadedMethod() + " " + view()->loadedUrl() : ""; }

    std::unique_ptr<FakeBattleHousekeeping> battle;
    std::string progress;  // "", "full" or "small"
};
