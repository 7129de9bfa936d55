/*
 * Shows a message over a dimmed screen with an OK button and, when a close callback is given, a
 * second button beside it. init builds the backdrop and window frame, and setStyle then adds the
 * message and menu, placed by the frame's size. The parts are found again by tag, so the tags are
 * what links the getters, the captions and the handlers. The answered_ flag is shared by both
 * handlers and disableTouch, so an alert is answered at most once.
 */
#include "app/framework/VQAlertLayer.h"

#include <cmath>

#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/data/StringTranslator.h"
#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/platform/Log.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

const char* const kTag = "VQAlertLayer";
const char* const kFont = "Helvetica-Bold";
const char* const kWindowPicture = "images/common/loading_win.png";
const char* const kOkPicture = "images/battle/btn_b.png";
const char* const kClosePicture = "images/battle/btn_r.png";
const char* const kOkCaptionKey = "VQAlertLayer_001";
const char* const kCloseCaptionKey = "VQAlertLayer_002";
const uint8_t kOpacity = 180;
// Each button of a pair sits this fraction of the OK width beside the centre.
const float kPairSpread = 1.7f;

}  // namespace

VQAlertLayer* VQAlertLayer::create() { return engine::createWith<VQAlertLayer>(); }

VQAlertLayer* VQAlertLayer::create(const std::string& message, VQNodeCallback ok, VQNodeCallback close) {
    VQAlertLayer* alert = create();
    if (alert) alert->setStyle(message, std::move(ok), std::move(close));
    return alert;
}

bool VQAlertLayer::init() {
    const engine::Size window = engine::Director::shared().windowSize();
    if (!initWithColor(engine::Rgba8{0, 0, 0, kOpacity}, window.width, window.height)) return false;
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // A missing picture must not cost the player the message: an empty window keeps the layout.
    engine::NineSliceSprite* frame = engine::NineSliceSprite::create(kWindowPicture);
    if (!frame) {
        engine::Log::error(kTag, std::string("missing ") + kWindowPicture);
        frame = engine::NineSliceSprite::create();
        if (!frame) return false;
    }
    const engine::Size visible = engine::Director::shared().visibleSize();
    frame->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The frame takes 80% of the visible width and half its height: 512 by 480 on a 640 by 960
    // area.
    frame->setPreferredSize(engine::Size(visible.width * 8 / 10, visible.height * 0.5f));
    frame->setTag(WINDOW_TAG);
    frame->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(frame);
    return true;
}

// --- Queries

engine::NineSliceSprite* VQAlertLayer::getWindow() const {
    return dynamic_cast<engine::NineSliceSprite*>(getChildByTag(WINDOW_TAG));
}

engine::Menu* VQAlertLayer::getMenu() const { return dynamic_cast<engine::Menu*>(getChildByTag(MENU_TAG)); }

engine::MenuItem* VQAlertLayer::getOkItem() const {
    engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(OK_ITEM_TAG)) : nullptr;
}

engine::MenuItem* VQAlertLayer::getCloseItem() const {
    engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(CLOSE_ITEM_TAG)) : nullptr;
}

// --- Commands

engine::MenuItem* VQAlertLayer::makeButton(const char* picture, void (VQAlertLayer::*handler)(engine::RefObject*),
                                           int tag) {
    engine::MenuItem* item = engine::ImageMenuItem::create(picture, picture, "", engine::MenuCallback(this, handler));
    if (item) item->setTag(tag);
    return item;
}

// Each call adds a new label and a new menu, so call it once per alert. The OK item is made first
// because its size sets the button row, the message position and the spread of the pair.
void VQAlertLayer::setStyle(const std::string& message, VQNodeCallback ok, VQNodeCallback close) {
    ok_ = std::move(ok);
    close_ = std::move(close);

    engine::MenuItem* okItem = makeButton(kOkPicture, &VQAlertLayer::menuAlertOK, OK_ITEM_TAG);
    if (!okItem) return;
    const engine::Size visible = engine::Director::shared().visibleSize();
    const engine::Size windowSize = getWindow() ? getWindow()->getContentSize() : engine::Size();
    const engine::Size okSize = okItem->getContentSize();
    // The row lies one and a half button heights above the window's lower edge. With a visible
    // height of 960, a window of 480 and a button of 60 it is 480 - 240 + 90 = 330; trunc drops
    // any fraction.
    const float rowY = std::trunc(visible.height * 0.5f - windowSize.height * 0.5f + okSize.height * 1.5f);
    okItem->setPosition(visible.width * 0.5f, rowY);
    setButtonStringWithMenuItemImage(StringTranslator::sharedInstance()->getString(kOkCaptionKey), okItem);

    message_ = engine::TextLabel::create(message, kFont, static_cast<float>(messageFontSize_));
    if (message_) {
        // Puts the message midway between the top of the button row and the top of the window.
        // With the same numbers the height is 330 + 180 + 30 = 540, halfway between 360 and 720.
        message_->setPosition(visible.width * 0.5f,
                              rowY + (windowSize.height - 2 * okSize.height) * 0.5f + okSize.height * 0.5f);
        addChild(message_);
    }

    engine::Menu* menu = engine::Menu::createWithItems({okItem});
    if (!menu) return;
    menu->setPosition(0, 0);
    menu->setTag(MENU_TAG);
    menu->setTouchPriority(BUTTON_TOUCH_PRIORITY);
    addChild(menu);

    // Without a close callback the alert keeps a single, centred OK button, and getCloseItem
    // answers null.
    if (!close_) return;
    // The width is divided by 1.7, so each button moves about 0.59 of the OK width from the
    // centre. An OK button 170 wide moves 100 to the left and the close button goes 100 to the
    // right.
    okItem->setPositionX(visible.width * 0.5f - okSize.width / kPairSpread);
    engine::MenuItem* closeItem = makeButton(kClosePicture, &VQAlertLayer::menuAlertClose, CLOSE_ITEM_TAG);
    if (!closeItem) return;
    closeItem->setPosition(visible.width * 0.5f + okSize.width / kPairSpread, rowY);
    setButtonStringWithMenuItemImage(StringTranslator::sharedInstance()->getString(kCloseCaptionKey), closeItem);
    menu->addChild(closeItem);
}

void VQAlertLayer::setButtonStringToYes(const std::string& text) { setButtonStringWithMenuItemImage(text, getOkItem()); }

void VQAlertLayer::setButtonStringToNo(const std::string& text) {
    setButtonStringWithMenuItemImage(text, getCloseItem());
}

void VQAlertLayer::setButtonStringWithMenuItemImage(const std::string& text, engine::MenuItem* item) {
    if (!item) return;
    // An existing caption is reused, so changing the text later does not stack a second label on
    // the button.
    if (auto* caption = dynamic_cast<engine::TextLabel*>(item->getChildByTag(CAPTION_TAG))) {
        caption->setString(text);
        return;
    }
    const engine::Size size = item->getContentSize();
    engine::TextLabel* caption = engine::TextLabel::create(text, kFont, size.height * 0.35f);
    if (!caption) return;
    caption->setPosition(size.width * 0.5f, size.height * 0.5f);
    caption->setTag(CAPTION_TAG);
    item->addChild(caption);
}

// Closes the alert without calling either callback. Setting answered_ also makes a button event
// that arrives later do nothing.
void VQAlertLayer::disableTouch() {
    engine::RetainGuard keep(this);
    answered_ = true;
    setTouchEnabled(false);
    removeFromParent(true);
}

// --- Button handlers

void VQAlertLayer::menuAlertOK(engine::RefObject* sender) {
    if (answered_) return;
    engine::RetainGuard keep(this);
    // Closes the alert before the OK callback runs. The sender is passed on with its OK tag, so
    // the close callback is skipped, and answered_ is set there, which is why it must not be set
    // here first.
    menuAlertClose(sender);
    // The guard above keeps the alert alive for this call, although it has already been removed
    // from its parent.
    VQNodeCallback ok = ok_;
    ok(this);
}

void VQAlertLayer::menuAlertClose(engine::RefObject* sender) {
    if (answered_) return;
    // Set before the callback, so a second tap or a call back into the alert cannot answer it
    // again.
    answered_ = true;
    engine::RetainGuard keep(this);
    setTouchEnabled(false);
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item && item->getTag() == CLOSE_ITEM_TAG) {
        // Unlike the OK callback, this one runs while the alert is still attached to its parent.
        // The local copy stays intact even if the callback replaces close_ through setStyle.
        VQNodeCallback close = close_;
        close(this);
    }
    removeFromParent(true);
}

bool VQAlertLayer::onTouchBegan(engine::Touch*) {
    // In the tutorial battle a stray touch closes the alert and nothing is called back,
    // so a caller that waits for a callback waits for good.
    if (SceneManager::sharedManager()->lastRequestedSceneId() == scene_def::BATTLE_TUTO_SCENE) disableTouch();
    // The touch is claimed whether or not the alert has just closed, so the tap that closes it
    // does not reach what lies below. Members must not be used here, since disableTouch may have
    // released the last reference.
    return true;
}
