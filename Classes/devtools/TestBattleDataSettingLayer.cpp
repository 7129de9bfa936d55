/*
 * Fetches one test master over HTTP and then hands control to the scene. setupForTestData puts up
 * a cover and sends the GET that fits the debug store's type; onHttpRequestCompleted reads the
 * type again, stores the reply through BattleDebugDataManager, sets the scene's layer id to 3 and
 * takes the cover down. The command test cannot go on without a master, new or stored, while the
 * character test goes on either way.
 */
#include "devtools/TestBattleDataSettingLayer.h"

#include "app/data/ResourcesManager.h"
#include "app/framework/ModalLayer.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQAlertLayer.h"
#include "app/framework/VQScene.h"
#include "app/platform/Loading.h"
#include "app/server/ServerBaseUrl.h"
#include "app/server/ServerReply.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleSystem.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/TestBattleScene.h"
#include "devtools/TestCommandPicker.h"
#include "engine/gfx/Sprite.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace {

const char* const kLogTag = "TestBattleDataSettingLayer";

// A missing battle system or a store of another class counts as DEBUG_TYPE_NONE, for which no
// request is sent and no reply is stored.
int debugType() {
    BattleSystem* system = BattleSystem::existingSystem();
    auto* store = system ? dynamic_cast<BattleDebugDataManager*>(system->getDataManager()) : nullptr;
    return store ? store->getDebugType() : BattleDebugDataManager::DEBUG_TYPE_NONE;
}

}  // namespace

TestBattleDataSettingLayer* TestBattleDataSettingLayer::create() {
    return engine::createWith<TestBattleDataSettingLayer>();
}

bool TestBattleDataSettingLayer::init() { return BattleDataSettingLayer::init(); }

void TestBattleDataSettingLayer::onEnter() {
    BattleDataSettingLayer::onEnter();
    // Runs after the base entry so that children added there are removed too.
    removeAllChildren(true);
}

void TestBattleDataSettingLayer::displayLoadingLayer() {
    ModalLayer* modal = ModalLayer::create();
    if (!modal) return;
    modal->setCloseButtonEnable(false);
    modal->setBGColor(engine::Rgb8{0, 0, 0}, 255);
    if (engine::Sprite* logo = engine::Sprite::create(ResourcesManager::makeFileUrl("images/title", "titlelogo.png"))) {
        const engine::Size size = modal->getContentSize();
        // Centred, at four fifths of the height: a 640 x 960 modal puts the logo at (320, 768).
        logo->setPosition(engine::Vec2(size.width / 2, size.height * 0.8f));
        modal->addContentsNode(logo);
    }
    VQScene* scene = managedScene();
    if (!scene) return;
    scene->displayModalLayer(modal);
    // Set only once the scene has been given the modal, so dismissLoadingLayer never looks for one
    // that was not shown.
    loadingLayer_ = modal;
}

void TestBattleDataSettingLayer::dismissLoadingLayer() {
    VQScene* scene = managedScene();
    // Another modal may have replaced the cover by now, and that one must stay up. The pointer is
    // cleared in either case, so a second call does nothing.
    if (loadingLayer_ && scene && scene->getDisplayedModalLayer() == loadingLayer_) scene->dismissModalLayer();
    loadingLayer_ = nullptr;
}

void TestBattleDataSettingLayer::setupForTestData() {
    displayLoadingLayer();
    const char* path = nullptr;
    const char* tag = nullptr;
    switch (debugType()) {
        case BattleDebugDataManager::DEBUG_TYPE_COMMAND:
            path = kCommandMasterPath;
            tag = kCommandMasterTag;
            break;
        case BattleDebugDataManager::DEBUG_TYPE_CHARACTER:
            path = kCharacterMasterPath;
            tag = kCharacterMasterTag;
            break;
        default: return;
    }
    // The server's development API: a bare GET, no account token or version values.
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(ServerBaseUrl::urlForPath(path));
    request->setMethod(engine::HttpMethod::Get);
    request->setTag(tag);
    request->setResponseCallback(this, &TestBattleDataSettingLayer::onHttpRequestCompleted);
    engine::HttpClient::shared().send(request);
}

void TestBattleDataSettingLayer::onHttpRequestCompleted(engine::HttpClient* /*client*/,
                                                        engine::HttpResponse* response) {
    // Changing the scene's layer or dismissing the cover can drop the last other reference to this
    // layer, and members are still used after that.
    engine::RetainGuard keep(this);
    const ServerReply reply(response);
    VQScene* scene = managedScene();
    switch (debugType()) {
        case BattleDebugDataManager::DEBUG_TYPE_COMMAND: {
            const bool stored = reply.isAnswered() && BattleDebugDataManager::saveTestCommandMaster(reply.decodedText());
            if (!stored) {
                // A failed fetch ends the test only when no master file exists; with one from an
                // earlier run the failure is logged and the battle still starts.
                if (!engine::Files::shared().exists(TestCommandPicker::commandMasterPath())) {
                    leaveWithoutMaster();
                    return;
                }
                engine::Log::error(kLogTag, "the test command master was not stored; the one of an earlier run plays");
            }
            if (dynamic_cast<TestBattleScene*>(scene)) scene->changeRunningLayerId(3);
            break;
        }
        case BattleDebugDataManager::DEBUG_TYPE_CHARACTER:
            // Failure is only logged here, since the viewer can open without a master and says so
            // on its own screen.
            if (!reply.isAnswered() || !BattleDebugDataManager::saveTestCharacterMaster(reply.decodedText()))
                engine::Log::error(kLogTag, "the test character master was not stored");
            if (scene) scene->changeRunningLayerId(3);
            break;
        default: break;
    }
    // Reached on each path except the one through leaveWithoutMaster, which takes the cover down
    // itself.
    dismissLoadingLayer();
}

void TestBattleDataSettingLayer::leaveWithoutMaster() {
    engine::Log::error(kLogTag, "no test command master: the command test ends");
    // The cover goes first because the alert is added to this layer, which lies under it.
    dismissLoadingLayer();
    // The battle scene's entry switched touch off; only a root layer's entry would turn it on.
    Loading::dismiss();
    VQAlertLayer* alert = VQAlertLayer::create(
        kNoMasterMessage, VQNodeCallback([](engine::Node*) { SceneManager::sharedManager()->pop(); }));
    if (alert) addChild(alert);
}
