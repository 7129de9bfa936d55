/*
 * Runs the buttons of the title's sub-menu, from the press to the request, scene change or closing
 * animation it leads to. The scene file's loader creates the layer, and button names become
 * handlers through a table. Re-download and deletion first ask in an alert whose callbacks return
 * here. The version check ends in one reply handler, which dismisses the indicator and then picks
 * an alert, the download scene or nothing. Closing plays a timeline, and the layer removes itself
 * when the animation manager reports its end.
 */
#include "app/screens/TitleMenuLayer.h"

#include "app/server/BattleHousekeeping.h"
#include "app/framework/CcbiReader.h"
#include "app/screens/DownloadScene.h"
#include "app/data/GameSettings.h"
#include "app/platform/Loading.h"
#include "app/platform/PlatformSupport.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerAlerts.h"
#include "app/server/ServerReply.h"
#include "app/data/StringTranslator.h"
#include "app/framework/VQAlertLayer.h"
#include "app/sound/VQAudioEngine.h"
#include "app/server/VQHttpConnectionVersion.h"
#include "engine/scenefile/TimelineNotFound.h"
#include "engine/scenefile/TimelinePlayer.h"

#ifndef VQ_SUPPORT_MAIL
#define VQ_SUPPORT_MAIL "support@grenmoor-tales.example"
#endif

namespace {

void click() { VQAudioEngine::sharedInstance()->playEffect(ServerAlerts::kClickSound); }

std::string text(const char* key) { return StringTranslator::sharedInstance()->getString(key); }

// The second button of a confirmation: the click, and the alert closes.
VQNodeCallback cancelWithClick() {
    return VQNodeCallback([](engine::Node*) { click(); });
}

}  // namespace

TitleMenuLayer* TitleMenuLayer::create() { return engine::createWith<TitleMenuLayer>(); }

TitleMenuLayer* TitleMenuLayer::createFromCcbi() {
    auto* layer = CcbiReader::readRoot<TitleMenuLayer>(kCcbiFile, kClassName, TitleMenuLayerLoader::loader());
    if (!layer) return nullptr;
    engine::TimelinePlayer* manager = engine::TimelinePlayer::of(layer);
    layer->setCcbAnimationManager(manager);
    // As delegate the layer hears when a timeline finishes; without this the closing timeline
    // would play and the menu would stay. A layer without a manager can still close, because
    // runEnd then removes it at once.
    if (manager) manager->setDelegate(layer);
    return layer;
}

bool TitleMenuLayer::init() { return engine::Layer::init(); }

const char* TitleMenuLayer::supportMailAddress() { return VQ_SUPPORT_MAIL; }

void TitleMenuLayer::setCcbAnimationManager(engine::TimelinePlayer* manager) { animationManager_ = manager; }

// --- Buttons

void TitleMenuLayer::onPressButtonToData(engine::RefObject*, engine::ControlEvent) {
    click();
    // Nothing is reset until the confirming button calls confirmRedownload; cancelling leaves the
    // stored versions as they are.
    VQAlertLayer* alert = VQAlertLayer::create(text("TitleMenuLayer_001"),
                                               VQNodeCallback(this, &TitleMenuLayer::confirmRedownload),
                                               cancelWithClick());
    if (alert) addChild(alert);
}

void TitleMenuLayer::confirmRedownload(engine::Node*) { redownload(); }

void TitleMenuLayer::redownload() {
    // The reset is stored before the request starts. It stays in the settings if the request
    // fails, so a retry repeats only the version check.
    for (const char* version : {GameSettings::DATA_VERSION, GameSettings::GACHA_VERSION, GameSettings::EVENT_VERSION})
        GameSettings::setString(version, "0.0.0");
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, 0);
    GameSettings::flush();
    click();
    httpDownloadList();
}

void TitleMenuLayer::onPressButtonToMail(engine::RefObject*, engine::ControlEvent) {
    // The mailer gets the count from before this press: with 2 stored it receives 2, and 3 is
    // stored afterwards.
    const int opened = GameSettings::getInteger(GameSettings::MAILER_OPEN_COUNT);
    brisel::plugin::PlatformSupport::openMailer(supportMailAddress(), opened,
                                                GameSettings::getString(GameSettings::USER_ID),
                                                GameSettings::getString(GameSettings::DATA_VERSION));
    GameSettings::setInteger(GameSettings::MAILER_OPEN_COUNT, opened + 1);
    GameSettings::flush();
    click();
}

void TitleMenuLayer::onPressButtonToHandOver(engine::RefObject*, engine::ControlEvent) {
    // A refused press ends here, without a sound or a scene change.
    if (!handOverGuard_.accept()) return;
    click();
    SceneManager::sharedManager()->replace(scene_def::WEB_TAKING_OVER_SCENE);
}

void TitleMenuLayer::onPressButtonToDeleteBattleData(engine::RefObject*, engine::ControlEvent) {
    click();
    VQAlertLayer* alert = VQAlertLayer::create(text("TitleMenuLayer_002"),
                                               VQNodeCallback(this, &TitleMenuLayer::deleteBattleData),
                                               cancelWithClick());
    if (alert) addChild(alert);
}

void TitleMenuLayer::deleteBattleData(engine::Node*) {
    // Both calls go to the same implementation. When none is installed, deleteAll still removes
    // the battle files while destroySystem does nothing.
    BattleHousekeeping& battle = BattleHousekeeping::shared();
    battle.deleteAll();
    battle.destroySystem();
    click();
    runEnd();
}

void TitleMenuLayer::onPressButtonToBack(engine::RefObject*, engine::ControlEvent) {
    click();
    runEnd();
}

// Callers use this as their last step, since the direct removal can release the layer. With a
// closing timeline the removal waits for completedAnimationSequenceNamed.
void TitleMenuLayer::runEnd() {
    if (!animationManager_) {
        removeFromParent();
        return;
    }
    try {
        animationManager_->runTimeline(kEndTimeline);
    } catch (const engine::TimelineNotFound&) {
        // A scene file without the closing timeline: close at once.
        removeFromParent();
    }
}

void TitleMenuLayer::openStore(engine::Node*) { ServerAlerts::openStore(); }

// --- Re-download check

void TitleMenuLayer::httpDownloadList() {
    VQHttpConnectionVersion::createWithCallback(this, &TitleMenuLayer::onHttpDownloadList)->httpConnectStart();
    Loading::show();
}

void TitleMenuLayer::retryDownloadList(engine::Node*) { httpDownloadList(); }

void TitleMenuLayer::onHttpDownloadList(engine::HttpClient*, engine::HttpResponse* response) {
    const ServerReply reply(response);
    // Shared by the two alerts that offer the same request again: a failed transfer and a code
    // without its own case below.
    const VQNodeCallback retry(this, &TitleMenuLayer::retryDownloadList);
    if (reply.transferFailed()) {
        Loading::dismiss();
        ServerAlerts::showRetry(this, retry);
        return;
    }
    // The indicator goes too: while it shows, no touch could reach the alert.
    Loading::dismiss();
    // Tested before the switch, so the code is read only from an answer that carries one.
    if (!reply.isAnswered() || !reply.hasErrorCode()) {
        ServerAlerts::showContact(this, VQNodeCallback(this, &TitleMenuLayer::backToTitle));
        return;
    }
    switch (reply.errorCode()) {
        case ServerReply::CODE_NOTHING_TO_DOWNLOAD:
            break;
        case ServerReply::CODE_DOWNLOAD_LIST:
            // The list is handed over before the scene is replaced, because replace takes only the
            // scene's id and cannot pass it on.
            DownloadScene::setDownloadList(reply.createJson());
            SceneManager::sharedManager()->replace(scene_def::DOWNLOAD_SCENE);
            break;
        case ServerReply::CODE_APP_UPDATE_REQUIRED:
            ServerAlerts::showStore(this, VQNodeCallback(this, &TitleMenuLayer::openStore));
            break;
        case ServerReply::CODE_MAINTENANCE:
            ServerAlerts::showMaintenance(reply);
            break;
        default:
            ServerAlerts::showCode(this, reply.errorCode(), retry);
            break;
    }
}

void TitleMenuLayer::backToTitle(engine::Node*) {
    // Detached first, so a timeline ending during the scene change no longer calls this menu.
    // onExit detaches again, which only sets the same null.
    detachFromAnimationManager();
    click();
    SceneManager::sharedManager()->replace(scene_def::TITLE_SCENE);
}

// --- Scene file

engine::MenuCallback TitleMenuLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::ControlCallback TitleMenuLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    using Handler = void (TitleMenuLayer::*)(engine::RefObject*, engine::ControlEvent);
    // The strings have to match the names in the scene file. A new button needs its row here, or
    // its name resolves to the empty callback at the end.
    static const struct {
        const char* name;
        Handler handler;
    } kSelectors[] = {
        {"onPressButtonToData", &TitleMenuLayer::onPressButtonToData},
        {"onPressButtonToMail", &TitleMenuLayer::onPressButtonToMail},
        {"onPressButtonToHandOver", &TitleMenuLayer::onPressButtonToHandOver},
        {"onPressButtonToDeleteBattleData", &TitleMenuLayer::onPressButtonToDeleteBattleData},
        {"onPressButtonToBack", &TitleMenuLayer::onPressButtonToBack},
    };
    for (const auto& selector : kSelectors)
        if (name == selector.name) return engine::ControlCallback(this, selector.handler);
    return {};
}

bool TitleMenuLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string&, engine::Node*) { return false; }

void TitleMenuLayer::completedAnimationSequenceNamed(const std::string& name) {
    // Both notifications end in one test, so it does not matter which of them the manager sends.
    completedAnimationSequenceNamed(name, this);
}

void TitleMenuLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node*) {
    if (name == kEndTimeline) removeFromParent();
}

void TitleMenuLayer::detachFromAnimationManager() {
    if (animationManager_) animationManager_->setDelegate(nullptr);
}

void TitleMenuLayer::onExit() {
    // The manager knows this layer as its delegate; clearing that keeps later completions from
    // reaching a layer that has left the stage.
    detachFromAnimationManager();
    VQLayer::onExit();
}

TitleMenuLayerLoader* TitleMenuLayerLoader::loader() { return engine::autoreleased(new TitleMenuLayerLoader()); }

engine::Node* TitleMenuLayerLoader::createNode() { return TitleMenuLayer::create(); }
