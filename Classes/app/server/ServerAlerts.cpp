/*
 * Builds the alerts a request owner shows when a server call needs the player's attention, and
 * holds the actions behind their buttons. Each show function composes a localised text, hands it
 * with the callbacks to VQAlertLayer::create, then passes the result through one helper that
 * attaches it to the parent. Where the caller gives no callback, the contact and store alerts fall
 * back to the scene change or store call defined further down.
 */
#include "app/server/ServerAlerts.h"

#include <cstdio>

#include "app/screens/MaintenanceScene.h"
#include "app/platform/PlatformSupport.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerReply.h"
#include "app/data/StringTranslator.h"
#include "app/framework/VQAlertLayer.h"
#include "app/sound/VQAudioEngine.h"
#include "app/data/VQJSON.h"

#ifndef VQ_APP_ID
#define VQ_APP_ID "com.halvex.grenmoorTales"
#endif

namespace {

std::string text(const char* key) { return StringTranslator::sharedInstance()->getString(key); }

// The confirming style's second button only closes the alert.
VQNodeCallback closeOnlyFor(ServerAlerts::Style style) {
    // A null result means no second callback is given; CONFIRM needs a non-empty one even though
    // it does nothing.
    if (style != ServerAlerts::Style::CONFIRM) return nullptr;
    return VQNodeCallback([](engine::Node*) {});
}

VQAlertLayer* shown(engine::Node* parent, VQAlertLayer* alert) {
    // With a null parent the alert is answered unattached; a null alert passes through, so callers
    // must check the result.
    if (parent && alert) parent->addChild(alert);
    return alert;
}

}  // namespace

std::string ServerAlerts::retryText(Style style) {
    return text(style == Style::CONFIRM ? "ConnectionError_Retry_Confirm" : "ConnectionError_Retry");
}

std::string ServerAlerts::codeText(int code, Style style) {
    const std::string base = retryText(style);
    // The fixed part takes 9 characters, a 32-bit int at most 11 and the terminator 1, so 21 of
    // the 32 spare bytes are enough for any code.
    std::string out(base.size() + 32, '\0');
    int n = std::snprintf(&out[0], out.size(), "%s\n \nerror:%d", base.c_str(), code);
    // snprintf counts without the terminator, so this trims the unused tail; a failed format gives
    // an empty text.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::string ServerAlerts::contactText() { return text("ConnectionError_Retry_Contact"); }

std::string ServerAlerts::storeText() {
    return "Google PlayStore" + text("Alert_LatestVersion") + "Google PlayStore" + text("Alert_MoveToStore");
}

VQAlertLayer* ServerAlerts::showRetry(engine::Node* parent, VQNodeCallback retry, Style style) {
    return shown(parent, VQAlertLayer::create(retryText(style), std::move(retry), closeOnlyFor(style)));
}

VQAlertLayer* ServerAlerts::showCode(engine::Node* parent, int code, VQNodeCallback retry, Style style) {
    return shown(parent, VQAlertLayer::create(codeText(code, style), std::move(retry), closeOnlyFor(style)));
}

VQAlertLayer* ServerAlerts::showContact(engine::Node* parent, VQNodeCallback ok, bool keepDefaultCaption) {
    if (!ok) ok = VQNodeCallback([](engine::Node*) { backToTitle(); });
    VQAlertLayer* alert = VQAlertLayer::create(contactText(), std::move(ok));
    if (alert && !keepDefaultCaption) alert->setButtonStringToYes("O K");
    return shown(parent, alert);
}

VQAlertLayer* ServerAlerts::showStore(engine::Node* parent, VQNodeCallback ok) {
    if (!ok) ok = VQNodeCallback([](engine::Node*) { openStore(); });
    return shown(parent, VQAlertLayer::create(storeText(), std::move(ok)));
}

void ServerAlerts::backToTitle() {
    VQAudioEngine::sharedInstance()->playEffect(kClickSound);
    SceneManager::sharedManager()->replace(scene_def::TITLE_SCENE);
}

void ServerAlerts::openStore() { brisel::plugin::PlatformSupport::openStore(appId()); }

void ServerAlerts::openStoreAndRestart() {
    openStore();
    VQAudioEngine* audio = VQAudioEngine::sharedInstance();
    audio->stopBgm();
    audio->stopEffect();
    SceneManager::sharedManager()->replace(scene_def::ATTENTION_SCENE);
}

void ServerAlerts::showMaintenance(const ServerReply& reply) {
    VQJSON* json = reply.createJson();
    if (!json) return;
    // The parsed reply is handed over before the replace, so it is in place when the scene starts.
    // An unanswered reply has returned above and leaves the current scene as it is.
    MaintenanceScene::setDownloadJsonList(json);
    SceneManager::sharedManager()->replace(scene_def::MAINTENANCE_SCENE);
}

const char* ServerAlerts::appId() { return VQ_APP_ID; }
