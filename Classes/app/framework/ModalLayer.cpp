/*
 * Builds a screen-sized pane with a background, a contents node and a close button, and takes it
 * down again exactly once. init creates the children; a tap on the close button reaches tapped,
 * which leads to dismissAndFinalize, the one place that undoes everything. After that the child
 * pointers are null, and the setters that use them do nothing.
 */
#include "app/framework/ModalLayer.h"

#include "app/framework/VQScene.h"
#include "engine/director/Director.h"
#include "engine/node/ColorLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlEvent.h"

namespace {
const uint8_t kDefaultBackgroundOpacity = 128;
const float kCloseFontSize = 24;
}

ModalLayer* ModalLayer::create() { return engine::createWith<ModalLayer>(); }

bool ModalLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Director& director = engine::Director::shared();
    setContentSize(director.visibleSize());
    setPosition(director.visibleOrigin());

    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    const engine::Size size = getContentSize();
    background_ = engine::ColorLayer::create(engine::Rgba8{0, 0, 0, kDefaultBackgroundOpacity}, size.width, size.height);
    contents_ = engine::Node::create();
    if (!background_ || !contents_) return false;
    background_->setPosition(0, 0);
    addChild(background_);
    addChild(contents_);

    // The caption scales with the window width: 24 points at 640 wide, 48 at 1280.
    closeButton_ = engine::Button::create("CLOSE", "Helvetica-Bold", kCloseFontSize * (director.windowSize().width / 640));
    if (!closeButton_) return false;
    closeButton_->setTag(CLOSE_BUTTON_TAG);
    const engine::Size button = closeButton_->getContentSize();
    closeButton_->setPosition(size.width - button.width, size.height - button.height);
    closeButton_->setTouchPriority(CLOSE_BUTTON_TOUCH_PRIORITY);
    closeButton_->addTarget(this, &ModalLayer::tapped, engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    addChild(closeButton_);
    return true;
}

void ModalLayer::addContentsNode(engine::Node* node) {
    if (node && contents_) contents_->addChild(node);
}

void ModalLayer::setCloseButtonEnable(bool enabled) {
    if (!closeButton_) return;
    closeButton_->setVisible(enabled);
    closeButton_->setEnabled(enabled);
}

void ModalLayer::setBGColor(const engine::Rgb8& color, uint8_t opacity) {
    if (!background_) return;
    background_->setColor(color);
    background_->setOpacity(opacity);
}

void ModalLayer::dismissAndFinalize() {
    if (dismissed_) return;
    // Set before the scene and the callback run, so a dismissal they trigger in turn returns at
    // once.
    dismissed_ = true;
    // The scene, the callback or the removal from the parent may drop the last reference while
    // this method still uses its members.
    engine::RetainGuard keep(this);
    // The scene lets go first, so the callback may display the next modal.
    if (VQScene* scene = scene_) {
        scene_ = nullptr;
        scene->modalLayerDidDismiss(this);
    }
    // Moved to a local, so the member is already cleared while the callback runs.
    VQNodeCallback closed = std::move(closed_);
    closed_ = nullptr;
    closed(this);
    // Cleared before the children go, so the getters answer null and not a pointer to a removed
    // node.
    background_ = nullptr;
    contents_ = nullptr;
    closeButton_ = nullptr;
    removeAllChildren(true);
    removeFromParent(true);
}

bool ModalLayer::onTouchBegan(engine::Touch*) { return true; }

void ModalLayer::tapped(engine::RefObject* sender, engine::ControlEvent) {
    auto* button = dynamic_cast<engine::Button*>(sender);
    if (button && button->getTag() == CLOSE_BUTTON_TAG) dismissAndFinalize();
}
