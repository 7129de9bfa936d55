/*
 * Shows the maintenance reply held by MaintenanceScene and lets the player ask the server again. A
 * press on the update button starts a version request and shows the progress indicator; the reply
 * handler takes the indicator away and then switches scene, refreshes the label or opens an alert.
 * The retry button of an alert leads back into the same request. The text is read from the scene's
 * static slot, so a new reply has to be stored there before the label is filled.
 */
#include "app/screens/MaintenanceLayer.h"

#include "app/data/GameSettings.h"
#include "app/data/StringTranslator.h"
#include "app/data/VQJSON.h"
#include "app/framework/CcbiReader.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/platform/Loading.h"
#include "app/screens/DownloadScene.h"
#include "app/screens/MaintenanceScene.h"
#include "app/server/BattleHousekeeping.h"
#include "app/server/ServerAlerts.h"
#include "app/server/ServerReply.h"
#include "app/server/VQHttpConnectionVersion.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/text/TextLabel.h"

namespace {

void click() { VQAudioEngine::sharedInstance()->playEffect(ServerAlerts::kClickSound); }

void switchTo(int sceneId) { SceneManager::sharedManager()->replace(sceneId); }

std::string text(const char* key) { return StringTranslator::sharedInstance()->getString(key); }

// A date with seconds loses them and their colon.
std::string withoutSeconds(const std::string& date) { return date.size() > 3 ? date.substr(0, date.size() - 3) : date; }

}  // namespace

// Builds the period line from two tests against the zero date. A "date_to" of "0000-00-00
// 00:00:00" loses ":00", equals kZeroDate and so counts as an open end. A zero start with a real
// end matches no branch, and the text then begins with the blank line.
std::string MaintenanceLayer::messageText(const VQJSON* reply) {
    const std::string message = reply ? reply->getStringByKey("message") : std::string();
    // A null reply gives empty dates, which differ from the zero date and so take the last branch.
    const std::string from = withoutSeconds(reply ? reply->getStringByKey("date_from") : std::string());
    const std::string to = withoutSeconds(reply ? reply->getStringByKey("date_to") : std::string());
    const bool noFrom = from == kZeroDate;
    const bool noTo = to == kZeroDate;
    std::string head;
    if (noFrom && noTo)
        head = text("MaintenanceLayer_001");
    else if (noTo)
        head = text("MaintenanceLayer_002") + from + " 〜 " + text("MaintenanceLayer_003");
    else if (!noFrom)
        head = text("MaintenanceLayer_004") + from + " 〜 " + to;
    return head + "\n\n" + message;
}

MaintenanceLayer* MaintenanceLayer::create() { return engine::createWith<MaintenanceLayer>(); }

// The root is made by the loader, which runs init() before the reader binds the label and buttons
// by name. The timeline player belongs to the root, so the layer keeps a plain pointer to it.
MaintenanceLayer* MaintenanceLayer::createFromCcbi() {
    auto* layer = CcbiReader::readRoot<MaintenanceLayer>(kCcbiFile, kClassName, MaintenanceLayerLoader::loader());
    if (!layer) return nullptr;
    engine::TimelinePlayer* manager = engine::TimelinePlayer::of(layer);
    layer->setCcbAnimationManager(manager);
    if (manager) manager->setDelegate(layer);
    return layer;
}

// The label was retained when it was bound, so it is released here; the timeline player was not.
MaintenanceLayer::~MaintenanceLayer() {
    engine::safeRelease(messageLabel_);
}

void MaintenanceLayer::onEnter() {
    VQLayer::onEnter();
    // The label is filled on each entry, when the scene file has already been read and the label
    // bound.
    changeText();
}

void MaintenanceLayer::changeText() {
    if (messageLabel_) messageLabel_->setString(messageText(MaintenanceScene::getDownloadJsonList()));
}

// --- Buttons

void MaintenanceLayer::onPressButtonToUpdate(engine::RefObject*, engine::ControlEvent) {
    click();
    // The click sounds even when the press is ignored. A visible indicator means a request is
    // still running, so a second one is not started from this button.
    if (Loading::isShow()) return;
    startDownload();
}

void MaintenanceLayer::onPressButtonToLobi(engine::RefObject*, engine::ControlEvent) { click(); }

// --- The version check

void MaintenanceLayer::startDownload() {
    VQHttpConnectionVersion::createWithCallback(this, &MaintenanceLayer::onHttpDownloadList)->httpConnectStart();
    Loading::show();
}

void MaintenanceLayer::httpDownloadRetry(engine::Node*) {
    click();
    startDownload();
}

void MaintenanceLayer::toTitle(engine::Node*) {
    click();
    switchTo(scene_def::TITLE_SCENE);
}

void MaintenanceLayer::onHttpDownloadList(engine::HttpClient*, engine::HttpResponse* response) {
    // Dismissed before the outcome is looked at, so no branch below can leave the indicator over
    // an alert or the refreshed text.
    Loading::dismiss();
    const ServerReply reply(response);
    const VQNodeCallback retry(this, &MaintenanceLayer::httpDownloadRetry);
    if (reply.transferFailed()) {
        ServerAlerts::showRetry(this, retry);
        return;
    }
    // The transfer went through but the reply has no usable code. Repeating is not offered here;
    // the alert's button goes back to the title.
    if (!reply.isAnswered() || !reply.hasErrorCode()) {
        ServerAlerts::showContact(this, VQNodeCallback(this, &MaintenanceLayer::toTitle));
        return;
    }
    switch (reply.errorCode()) {
        case ServerReply::CODE_DOWNLOAD_LIST:
            // Stored before the switch so that the list is in place when the download scene is
            // built.
            DownloadScene::setDownloadList(reply.createJson());
            switchTo(scene_def::DOWNLOAD_SCENE);
            break;
        case ServerReply::CODE_MAINTENANCE:
            MaintenanceScene::setDownloadJsonList(reply.createJson());
            // This scene is already showing, so the new reply needs a fresh text and no switch.
            changeText();
            break;
        case ServerReply::CODE_NOTHING_TO_DOWNLOAD: {
            BattleHousekeeping& battle = BattleHousekeeping::shared();
            battle.ensureSystem();
            // The tutorial flag is tested first and wins over a saved battle; with neither, the
            // player goes to the web hub.
            if (GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG)) {
                click();
                switchTo(scene_def::BATTLE_TUTO_SCENE);
            } else if (battle.isSaveData()) {
                click();
                switchTo(scene_def::BATTLE_SCENE);
            } else {
                switchTo(scene_def::WEB_SCENE);
            }
            break;
        }
        default:
            ServerAlerts::showCode(this, reply.errorCode(), retry);
            break;
    }
}

// --- Scene file

engine::MenuCallback MaintenanceLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::ControlCallback MaintenanceLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToUpdate") return engine::ControlCallback(this, &MaintenanceLayer::onPressButtonToUpdate);
    if (name == "onPressButtonToLobi") return engine::ControlCallback(this, &MaintenanceLayer::onPressButtonToLobi);
    return {};
}

bool MaintenanceLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    // False tells the reader that the name was not bound here.
    if (name != "_ccbMaintenanceText") return false;
    auto* label = dynamic_cast<engine::TextLabel*>(node);
    SOFT_ASSERT(label, name + " is no text label");
    // The layer holds its own reference, and a repeated binding releases the label bound before.
    engine::assignRetained(messageLabel_, label);
    return true;
}

void MaintenanceLayer::completedAnimationSequenceNamed(const std::string&) {}

void MaintenanceLayer::completedAnimationSequenceNamed(const std::string&, engine::Node*) {}

MaintenanceLayerLoader* MaintenanceLayerLoader::loader() { return engine::autoreleased(new MaintenanceLayerLoader()); }

engine::Node* MaintenanceLayerLoader::createNode() { return MaintenanceLayer::create(); }
