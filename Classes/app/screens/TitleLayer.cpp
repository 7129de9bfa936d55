/*
 * Runs the title screen and decides where the game begins. A start press goes to the download
 * scene when no account data is stored, and otherwise sends the version check. A reply of "nothing
 * to download" leads to startGame(), which picks the tutorial, a saved battle or the web hub;
 * other replies go through the shared reactToVersionReply(). A saved battle that is not yet
 * confirmed needs a second request first. The social buttons are optional: both must be bound
 * before their state is changed, and the platform's token decides which one shows.
 */
#include "app/screens/TitleLayer.h"

#include "app/server/BattleHousekeeping.h"
#include "app/framework/CcbiReader.h"
#include "app/screens/DownloadScene.h"
#include "app/platform/Facebook.h"
#include "app/data/GameSettings.h"
#include "app/platform/Loading.h"
#include "app/platform/PlatformSupport.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/server/ServerAlerts.h"
#include "app/server/ServerReply.h"
#include "app/data/StringTranslator.h"
#include "app/screens/TitleMenuLayer.h"
#include "app/framework/VQAlertLayer.h"
#include "app/sound/VQAudioEngine.h"
#include "app/server/VQHttpConnectionMakedBattleData.h"
#include "app/server/VQHttpConnectionVersion.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/ui/Control.h"

namespace {

void click() { VQAudioEngine::sharedInstance()->playEffect(ServerAlerts::kClickSound); }

void switchTo(int sceneId) { SceneManager::sharedManager()->replace(sceneId); }

// The platform answers this text while no social-network account is signed in.
bool socialTokenHeld() { return brisel::plugin::PlatformSupport::getFBcurrentToken() != "null"; }

// The button stays in the tree and keeps its place. Opacity 0 just hides it, so it is disabled as
// well to stop presses on the invisible button.
void setButtonShown(engine::Control* button, bool shown) {
    button->setEnabled(shown);
    button->setOpacity(shown ? 255 : 0);
}

}  // namespace

TitleLayer* TitleLayer::create() { return engine::createWith<TitleLayer>(); }

TitleLayer* TitleLayer::createFromCcbi() {
    auto* layer = CcbiReader::readRoot<TitleLayer>(kCcbiFile, kClassName, TitleLayerLoader::loader());
    if (!layer) return nullptr;
    engine::TimelinePlayer* manager = engine::TimelinePlayer::of(layer);
    layer->setCcbAnimationManager(manager);
    if (manager) manager->setDelegate(layer);
    // Both show functions use the two buttons without a null test, so a scene file that lacks
    // either one skips this step.
    if (layer->hasSocialButtons()) {
        if (socialTokenHeld())
            layer->showSocialLoggedIn();
        else
            layer->showSocialLoggedOut();
    }
    return layer;
}

bool TitleLayer::init() {
    // The engine layer's own init: the title is no managed contents layer until pushed.
    if (!engine::Layer::init()) return false;
    // Paired with the call in onExit() that turns the back key off again.
    setBackKeyEnabled(true);
    return true;
}

TitleLayer::~TitleLayer() {
    // Just the buttons are released; the timeline player is held without a reference.
    engine::safeRelease(loginButton_);
    engine::safeRelease(logoutButton_);
}

void TitleLayer::setCcbAnimationManager(engine::TimelinePlayer* manager) { animationManager_ = manager; }

// Retains the new button and releases the one held before, so binding twice keeps the count right.
void TitleLayer::setCcbFacebookLoginButton(engine::Control* button) { engine::assignRetained(loginButton_, button); }

void TitleLayer::setCcbFacebookLogoutButton(engine::Control* button) {
    engine::assignRetained(logoutButton_, button);
}

// Callers must have checked hasSocialButtons() first; the same holds for showSocialLoggedOut().
void TitleLayer::showSocialLoggedIn() {
    setButtonShown(loginButton_, false);
    setButtonShown(logoutButton_, true);
}

void TitleLayer::showSocialLoggedOut() {
    setButtonShown(loginButton_, true);
    setButtonShown(logoutButton_, false);
}

// --- Buttons

void TitleLayer::onPressButtonToGameStart(engine::RefObject*, engine::ControlEvent) {
    Facebook::hideShareDialog();
    // A press the guard turns down ends here, before the click, the battle reset and the request,
    // so repeated taps do not start the game twice.
    if (!startGuard_.accept()) return;
    click();
    BattleHousekeeping::shared().initWithClearData();
    // Without stored account data there is nothing to check yet: the download scene opens without
    // a request, and no download list is set here.
    if (GameSettings::getString(GameSettings::PRE_REQUEST_DATA).empty()) {
        switchTo(scene_def::DOWNLOAD_SCENE);
        return;
    }
    httpDownloadList();
}

void TitleLayer::onPressButtonToDebug(engine::RefObject*, engine::ControlEvent) {}

void TitleLayer::onPressButtonToHandover(engine::RefObject*, engine::ControlEvent) {
    click();
    addChild(TitleMenuLayer::createFromCcbi());
}

void TitleLayer::onPressButtonToFacebookLogin(engine::RefObject*, engine::ControlEvent) {
    click();
    if (!hasSocialButtons()) return;
    Facebook::showLoginDialog();
}

void TitleLayer::onPressButtonToFacebookLogout(engine::RefObject*, engine::ControlEvent) {
    click();
    if (!hasSocialButtons()) return;
    Facebook::showLogoutDialog();
    // The buttons change at once, without waiting for the dialog's result. If the token is still
    // held when a timeline finishes, completedAnimationSequenceNamed() shows the logout button
    // again.
    showSocialLoggedOut();
}

void TitleLayer::keyBackClicked() {
    click();
    // The first callback ends the application; the second is empty, so declining just leaves the
    // player on the title.
    VQAlertLayer* alert = VQAlertLayer::create(
        StringTranslator::sharedInstance()->getString("TitleLayer_001"),
        VQNodeCallback([](engine::Node*) { engine::Director::shared().end(); }),
        VQNodeCallback([](engine::Node*) {}));
    if (alert) addChild(alert);
}

void TitleLayer::openStore(engine::Node*) { ServerAlerts::openStore(); }

// --- Requests and replies

void TitleLayer::httpDownloadList() {
    // Shown before the request starts, so that a reply handler has an indicator to dismiss however
    // soon it runs.
    Loading::show();
    VQHttpConnectionVersion::createWithCallback(this, &TitleLayer::onHttpDownloadList)->httpConnectStart();
}

void TitleLayer::httpMakedBattleData() {
    Loading::show();
    VQHttpConnectionMakedBattleData::createWithCallback(this, &TitleLayer::onHttpRequestCompletedFromMakedBattleData)
        ->httpConnectStart();
}

void TitleLayer::onHttpDownloadList(engine::HttpClient*, engine::HttpResponse* response) {
    const ServerReply reply(response);
    // The code is compared last, after the reply is known to have arrived and to carry one.
    // Success is handled here and not in the shared function, since what follows belongs to this
    // layer.
    if (!reply.transferFailed() && reply.isAnswered() && reply.hasErrorCode() &&
        reply.errorCode() == ServerReply::CODE_NOTHING_TO_DOWNLOAD) {
        startGame();  // the indicator stays until the next scene
        return;
    }
    reactToVersionReply(this, reply, VQNodeCallback(this, &TitleLayer::retryDownloadList));
}

// Static, so it works for a parent other than the title: alerts are attached to the given node,
// and the caller's callback decides which request is repeated.
void TitleLayer::reactToVersionReply(engine::Node* parent, const ServerReply& reply, const VQNodeCallback& retry) {
    if (reply.transferFailed()) {
        // The early returns skip the dismissal at the end, so each does its own before the alert
        // opens.
        Loading::dismiss();
        ServerAlerts::showRetry(parent, retry, ServerAlerts::Style::CONFIRM);
        return;
    }
    if (!reply.isAnswered() || !reply.hasErrorCode()) {
        Loading::dismiss();
        // The empty callback means that closing the alert changes nothing and the player can press
        // start again.
        ServerAlerts::showContact(parent, VQNodeCallback([](engine::Node*) {}));
        return;
    }
    switch (reply.errorCode()) {
        case ServerReply::CODE_DOWNLOAD_LIST:
            // The list is stored before the switch, so the download scene can find it as soon as
            // it is built.
            DownloadScene::setDownloadList(reply.createJson());
            switchTo(scene_def::DOWNLOAD_SCENE);
            break;
        case ServerReply::CODE_APP_UPDATE_REQUIRED:
            ServerAlerts::showStore(parent, VQNodeCallback([](engine::Node*) { ServerAlerts::openStore(); }));
            break;
        case ServerReply::CODE_MAINTENANCE:
            ServerAlerts::showMaintenance(reply);
            break;
        default:
            ServerAlerts::showCode(parent, reply.errorCode(), retry, ServerAlerts::Style::CONFIRM);
            break;
    }
    // Shared by all the cases of the switch, which leave it with break; a return added to a case
    // would keep the indicator on screen.
    Loading::dismiss();
}

void TitleLayer::retryDownloadList(engine::Node*) { httpDownloadList(); }

// The order of the tests sets the priority: with both the tutorial flag and a saved battle
// present, the tutorial opens. A saved battle opens directly if MAKED_BATTLE_DATA is set, and
// otherwise waits for the server's confirmation.
void TitleLayer::startGame() {
    if (GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG)) {
        switchTo(scene_def::BATTLE_TUTO_SCENE);
    } else if (BattleHousekeeping::shared().isSaveData()) {
        if (GameSettings::getBool(GameSettings::MAKED_BATTLE_DATA))
            switchTo(scene_def::BATTLE_SCENE);
        else
            httpMakedBattleData();
    } else {
        switchTo(scene_def::WEB_SCENE);
    }
}

void TitleLayer::onHttpRequestCompletedFromMakedBattleData(engine::HttpClient*, engine::HttpResponse* response) {
    const ServerReply reply(response);
    if (reply.transferFailed()) {
        Loading::dismiss();
        // The retry repeats the battle-data request alone; the version check that led here is not
        // run again.
        ServerAlerts::showRetry(this, VQNodeCallback(this, &TitleLayer::retryMakedBattleData));
        return;
    }
    if (reply.isAnswered() && reply.errorCode() == ServerReply::CODE_SUCCESS) {
        // Set and flushed before the switch, so that a later start with the same flag goes
        // straight to the battle, even after the application was closed in between.
        GameSettings::setBool(GameSettings::MAKED_BATTLE_DATA, true);
        GameSettings::flush();
        switchTo(scene_def::BATTLE_SCENE);
        return;
    }
    Loading::dismiss();
    // Any other answer leaves the flag as it was, so the next start with this save asks the server
    // again.
    ServerAlerts::showContact(this, VQNodeCallback([](engine::Node*) {}));
}

void TitleLayer::retryMakedBattleData(engine::Node*) { httpMakedBattleData(); }

// --- Scene file

engine::MenuCallback TitleLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::ControlCallback TitleLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    using Handler = void (TitleLayer::*)(engine::RefObject*, engine::ControlEvent);
    // The names must match those in the scene file exactly. A new button needs a row here, or it
    // gets the empty callback returned below.
    static const struct {
        const char* name;
        Handler handler;
    } kSelectors[] = {
        {"onPressButtonToGameStart", &TitleLayer::onPressButtonToGameStart},
        {"onPressButtonToDebug", &TitleLayer::onPressButtonToDebug},
        {"onPressButtonToHandover", &TitleLayer::onPressButtonToHandover},
        {"onPressButtonToFacebookLogin", &TitleLayer::onPressButtonToFacebookLogin},
        {"onPressButtonToFacebookLogout", &TitleLayer::onPressButtonToFacebookLogout},
    };
    for (const auto& selector : kSelectors)
        if (name == selector.name) return engine::ControlCallback(this, selector.handler);
    return {};
}

bool TitleLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    // After the test below, a false value can only mean the logout button, so one flag is enough
    // to choose the setter.
    const bool login = name == "_ccbFacebookLoginButton";
    if (!login && name != "_ccbFacebookLogoutButton") return false;
    auto* button = dynamic_cast<engine::Control*>(node);
    SOFT_ASSERT(button, name + " is no control button");
    if (login)
        setCcbFacebookLoginButton(button);
    else
        setCcbFacebookLogoutButton(button);
    return true;
}

void TitleLayer::completedAnimationSequenceNamed(const std::string& name) { completedAnimationSequenceNamed(name, this); }

void TitleLayer::completedAnimationSequenceNamed(const std::string&, engine::Node*) {
    // Catches a login that was completed after the buttons were last set. It works in one
    // direction: a lost token does not bring the login button back here. The enabled test skips
    // the change when logout already shows.
    if (hasSocialButtons() && socialTokenHeld() && !logoutButton_->isEnabled()) showSocialLoggedIn();
}

void TitleLayer::onEnterTransitionDidFinish() {
    VQLayer::onEnterTransitionDidFinish();
    VQAudioEngine* audio = VQAudioEngine::sharedInstance();
    // The path is set first because playSetBgm() takes no argument and plays what was set.
    audio->setBgmChangeFilePath(kMusic);
    audio->playSetBgm();
}

void TitleLayer::onExit() {
    setBackKeyEnabled(false);
    // The player holds a pointer to this layer as its delegate; clearing it keeps a late timeline
    // event from reaching a layer that has left the stage.
    if (animationManager_) animationManager_->setDelegate(nullptr);
    VQLayer::onExit();
}

// Autoreleased, so the caller does not own the loader and must retain it to keep it longer.
TitleLayerLoader* TitleLayerLoader::loader() { return engine::autoreleased(new TitleLayerLoader()); }

engine::Node* TitleLayerLoader::createNode() { return TitleLayer::create(); }
