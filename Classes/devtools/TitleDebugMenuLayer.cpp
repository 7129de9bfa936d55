/*
 * Builds a scrolling column of coloured text items and turns a tap on one into a scene change, a
 * server request or a request to close the menu. Items share one callback, which tells them apart
 * by tag. The two requests follow the same path: start the connection, show the loading indicator,
 * and decide in the reply handler between opening a scene and offering a retry that sends the
 * request again. For the tutorial battle the reply is checked before the stored battle data is
 * touched, and that order must stay.
 */
#include "devtools/TitleDebugMenuLayer.h"

#include <cmath>

#include "app/data/GameSettings.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "app/platform/Loading.h"
#include "app/screens/TitleLayer.h"
#include "app/screens/TitleScene.h"
#include "app/server/BattleHousekeeping.h"
#include "app/server/ServerAlerts.h"
#include "app/server/ServerReply.h"
#include "app/server/VQHttpConnectionTutoBattleStart.h"
#include "app/server/VQHttpConnectionVersion.h"
#include "app/data/VQJSON.h"
#include "app/sound/VQAudioEngine.h"
#include "battle/BattleDataManager.h"
#include "devtools/DevToolsControls.h"
#include "engine/director/Director.h"
#include "engine/node/ColorLayer.h"
#include "engine/ui/LabelMenuItem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr float kTransition = 0.5f;
constexpr int kVersionCodeAlsoHub = 9;

struct MenuEntry {
    const char* text;
    int tag;
    engine::Rgb8 color;
};
// Listed from top to bottom as shown on screen. Tags, not positions, select the action, so rows
// can be reordered freely; when adding one, raise kItemCount too, because init walks exactly that
// many entries.
const MenuEntry kEntries[TitleDebugMenuLayer::kItemCount] = {
    {"WEB View", TitleDebugMenuLayer::TAG_WEB_VIEW, {0, 0, 255}},
    {"Battle start", TitleDebugMenuLayer::TAG_BATTLE_START, {255, 0, 0}},
    {"Battle tutorial", TitleDebugMenuLayer::TAG_BATTLE_TUTORIAL, {0, 255, 0}},
    {"Config Debug", TitleDebugMenuLayer::TAG_CONFIG_DEBUG, {255, 0, 255}},
    {"Debug menu", TitleDebugMenuLayer::TAG_DEBUG_MENU, {255, 255, 255}},
    {"Local IP", TitleDebugMenuLayer::TAG_LOCAL_IP, {255, 127, 0}},
    {"Debug DL", TitleDebugMenuLayer::TAG_DEBUG_DL, {255, 255, 0}},
    {"Back to Title", TitleDebugMenuLayer::TAG_BACK_TO_TITLE, {255, 0, 0}},
};

}  // namespace

TitleDebugMenuLayer* TitleDebugMenuLayer::create() { return engine::createWith<TitleDebugMenuLayer>(); }

bool TitleDebugMenuLayer::init() {
    if (!VQLayer::init()) return false;
    const engine::Size visible = VQScene::getVisibleSize();
    const engine::Vec2 origin = VQScene::getVisibleOrigin();
    const float scale = DevToolsControls::designScale();

    // Added first, so the opaque black backdrop lies behind the title and the list.
    addChild(engine::ColorLayer::create(engine::Rgba8{0, 0, 0, 255}, visible.width, visible.height));

    engine::RgbaNode* title = DevToolsControls::createBitmapLabel("- Debug Menu -", std::floor(scale * 40));
    title->setPosition(engine::Vec2(origin.x + visible.width * 0.5f,
                                    origin.y + visible.height - title->getContentSize().height));
    addChild(title);

    menu_ = engine::Menu::create();
    float firstY = 0;
    float lastHeight = 0;
    for (int i = 0; i < kItemCount; ++i) {
        const MenuEntry& entry = kEntries[i];
        engine::RgbaNode* label = DevToolsControls::createBitmapLabel(entry.text, std::floor(scale * 36));
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setColor(entry.color);
        engine::LabelMenuItem* item =
            engine::LabelMenuItem::create(label, engine::MenuCallback(this, &TitleDebugMenuLayer::callbackMenuAction));
        item->setTag(entry.tag);
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const float itemHeight = item->getContentSize().height;
        // Items sit three item heights apart, counted down from the first. With a height of 20,
        // item 0 is at y 480 and item 7 at y 60, which leaves room below the last one.
        item->setPosition(engine::Vec2(origin.x + visible.width * 0.5f, 3 * itemHeight * static_cast<float>(8 - i)));
        if (i == 0) firstY = item->getPosition().y;
        lastHeight = itemHeight;
        menu_->addChild(item);
    }
    // The first item is the highest, so its y plus one item height covers the column: 480 + 20 =
    // 500 in the example above.
    const engine::Size menuSize(visible.width, firstY + lastHeight);
    menu_->setContentSize(menuSize);
    menu_->setPosition(engine::Vec2());

    // The 100 units taken off the top keep the list clear of the title.
    const float viewHeight = visible.height - 100;
    scrollView_ = engine::ScrollView::create(engine::Size(visible.width, viewHeight), menu_);
    scrollView_->setContentSize(menuSize);
    // The list starts scrolled to its top: a menu 500 high in a view 380 high gets offset -120,
    // which lines up the two upper edges. With an offset of 0 the lowest items would show first.
    scrollView_->setContentOffset(engine::Vec2(0, -(menuSize.height - viewHeight)), false);
    scrollView_->setPosition(engine::Vec2());
    scrollView_->setDirection(engine::ScrollView::Direction::VERTICAL);
    addChild(scrollView_);

    setBackKeyEnabled(true);
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void TitleDebugMenuLayer::callbackMenuAction(engine::RefObject* sender) {
    // A sender that is null or not a node has no tag to read, so it is ignored.
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    SceneManager* scenes = SceneManager::sharedManager();
    switch (item->getTag()) {
        case TAG_WEB_VIEW:
            // With no stored pre-request data the download scene takes over at once; otherwise the
            // version check decides where to go.
            if (GameSettings::getString(GameSettings::PRE_REQUEST_DATA).empty()) {
                scenes->replace(scene_def::DOWNLOAD_SCENE);
            } else {
                httpDownloadList();
            }
            break;
        case TAG_BATTLE_START:
            VQAudioEngine::sharedInstance()->stopBgm();
            VQAudioEngine::sharedInstance()->playEffect("sounds/app/se/encount.mp3");
            scenes->replace(scene_def::BATTLE_SCENE, scene_def::FLIP_RIGHT_OVER, kTransition);
            break;
        case TAG_BATTLE_TUTORIAL:
            httpTutoBattleConnect();
            break;
        case TAG_CONFIG_DEBUG:
            scenes->push(scene_def::DEBUG_CONFIG_SCENE, scene_def::FLIP_RIGHT_OVER, kTransition);
            break;
        case TAG_DEBUG_MENU:
            scenes->replace(scene_def::DEBUG_SCENE, scene_def::FLIP_RIGHT_OVER, kTransition);
            break;
        case TAG_LOCAL_IP:
            scenes->push(scene_def::LOCAL_IP_SCENE, scene_def::FLIP_RIGHT_OVER, kTransition);
            break;
        case TAG_DEBUG_DL:
            scenes->push(scene_def::DEBUG_DL_SCENE, scene_def::FLIP_RIGHT_OVER, kTransition);
            break;
        case TAG_BACK_TO_TITLE:
            // This just sets the id on the owning scene, which has to act on it; the layer does
            // not remove itself.
            if (VQScene* scene = managedScene()) scene->changeRunningLayerId(TitleScene::LAYER_CLOSE_DEBUG_MENU);
            break;
        default:
            break;
    }
}

// --- Requests and replies

void TitleDebugMenuLayer::httpDownloadList() {
    // The answer arrives in onHttpDownloadList, which also hands out httpFaildToRetry for sending
    // the request again.
    VQHttpConnectionVersion::createWithCallback(this, &TitleDebugMenuLayer::onHttpDownloadList)->httpConnectStart();
    Loading::show();
}

void TitleDebugMenuLayer::httpFaildToRetry(engine::Node* /*sender*/) { httpDownloadList(); }

// Cancelling needs no work: the menu stays as it is.
void TitleDebugMenuLayer::httpFaildToCancel(engine::Node* /*sender*/) {}

void TitleDebugMenuLayer::onHttpDownloadList(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const ServerReply reply(response);
    const VQNodeCallback retry(this, &TitleDebugMenuLayer::httpFaildToRetry);
    // The transfer worked but the reply could not be read. The indicator goes away before the
    // alert is shown, and the retry brings it back through httpDownloadList.
    if (!reply.transferFailed() && !reply.isAnswered()) {
        Loading::dismiss();
        ServerAlerts::showRetry(this, retry, ServerAlerts::Style::CONFIRM);
        return;
    }
    // The answered check comes first, so an error code is looked at only in a reply that could be
    // read.
    if (reply.isAnswered() && reply.hasErrorCode() &&
        (reply.errorCode() == ServerReply::CODE_NOTHING_TO_DOWNLOAD || reply.errorCode() == kVersionCodeAlsoHub)) {
        SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
        return;
    }
    // Everything left, including a failed transfer, is handled as on the title screen, with this
    // menu's own retry.
    TitleLayer::reactToVersionReply(this, reply, retry);
}

void TitleDebugMenuLayer::httpTutoBattleConnect() {
    VQHttpConnectionTutoBattleStart::createWithCallback(this, &TitleDebugMenuLayer::onHttpTutoBattleConnect)
        ->httpConnectStart();
    Loading::show();
}

void TitleDebugMenuLayer::httpTutoBattleConnectRetry(engine::Node* /*sender*/) { httpTutoBattleConnect(); }

void TitleDebugMenuLayer::onHttpTutoBattleConnect(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    const ServerReply reply(response);
    const VQNodeCallback retry(this, &TitleDebugMenuLayer::httpTutoBattleConnectRetry);
    // Stays false for a failed transfer, text that does not parse and data the battle manager
    // refuses, so all three end at the retry alert below.
    bool acceptable = false;
    if (!reply.transferFailed()) {
        VQJSON* json = VQJSON::createWithJSONString(reply.decodedText());
        // An empty refusal means that the battle data was accepted.
        acceptable = json && BattleDataManager::refusalOfBattleJSON(*json).empty();
    }
    if (acceptable) {
        BattleHousekeeping& battle = BattleHousekeeping::shared();
        // Old battle data is cleared only once the new reply has passed the check, and before the
        // new text is saved; clearing after the save would risk wiping what was just stored.
        battle.deleteAll();
        battle.destroySystem();
        // The scene opens only after a successful save; a failed one falls through to the retry
        // alert.
        if (battle.saveBattleDataWithString(reply.decodedText())) {
            SceneManager::sharedManager()->push(scene_def::BATTLE_TUTO_SCENE, scene_def::FLIP_RIGHT_OVER, kTransition);
            return;
        }
    }
    Loading::dismiss();
    ServerAlerts::showRetry(this, retry);
}

// --- Touch and keys

bool TitleDebugMenuLayer::onTouchBegan(engine::Touch* /*touch*/) { return true; }
void TitleDebugMenuLayer::onTouchMoved(engine::Touch* /*touch*/) {}
void TitleDebugMenuLayer::onTouchEnded(engine::Touch* /*touch*/) {}
void TitleDebugMenuLayer::onTouchCancelled(engine::Touch* /*touch*/) {}

void TitleDebugMenuLayer::keyBackClicked() { engine::Director::shared().end(); }

void TitleDebugMenuLayer::keyMenuClicked() {}
