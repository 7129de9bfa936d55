/*
 * Manages the pause overlay as a stack of pages, with a root menu and at most one sub-page opened
 * through changeLayer. A single button below them resumes or goes back, depending on the stack's
 * depth. setupWithRect places that button and loads the menu, whose taps return here through the
 * delegate. Resume, leave and give-up leave the overlay through the selected_ callback. Each page
 * is held both by the stack and as a child, so the two have to change together.
 */
#include "battle_view/BattlePausingLayer.h"

#include "app/data/ResourcesManager.h"
#include "app/data/StringTranslator.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleMenuLayer.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItem.h"

namespace {

std::string caption(const char* key) { return StringTranslator::sharedInstance()->getString(key); }

// The whole picture as one frame, so the 9-slice stretches it from its edges.
engine::NineSliceSprite* buttonBackground() {
    const std::string path =
        ResourcesManager::makeFileUrl(BattlePausingLayer::kButtonDirectory, BattlePausingLayer::kButtonPicture);
    engine::Texture* texture = engine::TextureCache::shared().addImage(path);
    if (!texture) return nullptr;
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create(texture, engine::Rect(engine::Vec2(), texture->contentSize()));
    return frame ? engine::NineSliceSprite::createWithSpriteFrame(frame) : nullptr;
}

}  // namespace

BattlePausingLayer* BattlePausingLayer::create() { return engine::createWith<BattlePausingLayer>(); }

bool BattlePausingLayer::init() {
    if (!engine::Layer::init()) return false;
    setupSubLayers();
    return true;
}

BattlePausingLayer::~BattlePausingLayer() {
    engine::safeRelease(stack_);
    engine::safeRelease(backButton_);
}

void BattlePausingLayer::setupSubLayers() {
    // Made before the button, because the early returns below may leave the layer without a
    // button, yet the pages still need a stack.
    engine::assignRetained(stack_, engine::RefArray::create());

    engine::NineSliceSprite* background = buttonBackground();
    if (!background) return;
    // Taken before the button fits its background to the title.
    const engine::Size size = background->getPreferredSize();
    const std::string title = caption("BattlePausingLayer_001");
    engine::BitmapFontLabel* label = engine::BitmapFontLabel::create(title, kFont);
    engine::Button* button = engine::Button::create(label, background);
    if (!button) return;
    button->setTitleForState(title, engine::Control::State::NORMAL);
    button->setLabelAnchorPoint(engine::Vec2(button->getLabelAnchorPoint().x, 0.4f));
    // The tag decides what a tap does; updateBackButton changes it later while the action stays
    // the same.
    button->setTag(RESUME_TAG);
    button->setLocalZOrder(BACK_BUTTON_Z);
    button->setTouchPriority(TOUCH_PRIORITY);
    button->setPreferredSize(size);
    button->addTarget(this, &BattlePausingLayer::actionOfButton, engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    if (label) label->setScale(label->getScale() * engine::Director::shared().contentScaleFactor());
    addChild(button);
    engine::assignRetained(backButton_, button);
}

void BattlePausingLayer::setupWithRect(const engine::Rect& rect) {
    if (backButton_) {
        // A rect 640 wide and a button 80 high give (320, 60), which leaves 20 below a button
        // anchored at its centre.
        backButton_->setPosition(rect.size.width * 0.5f, 20 + backButton_->getPreferredSize().height * 0.5f);
    }
    setupLayerStackWithRootLayer(createMenuLayer());
}

BattleMenuLayer* BattlePausingLayer::createMenuLayer() {
    BattleMenuLayer* menu = BattleMenuLayer::createFromCcbi();
    // Without this link the menu could not pass its chosen page to changeLayer.
    if (menu) menu->setButtonActionDelegate(this);
    return menu;
}

void BattlePausingLayer::pushLayer(engine::Layer* layer) {
    if (!layer || !stack_) return;
    stack_->append(layer);
    addChild(layer);
}

void BattlePausingLayer::setupLayerStackWithRootLayer(engine::Layer* layer) {
    if (!stack_) return;
    // The new root may already be in the stack, and clearing the stack could then free it.
    engine::RetainGuard keep(layer);
    // Pages leave the node tree first, while the list still holds them and the pointers are valid.
    for (engine::RefObject* page : *stack_) static_cast<engine::Node*>(page)->removeFromParent();
    stack_->removeAll();
    pushLayer(layer);
}

void BattlePausingLayer::popLayer() {
    // The root page is never popped, so back and changeLayer can call this at any depth.
    if (!stack_ || stack_->count() < 2) return;
    auto* top = static_cast<engine::Node*>(stack_->last());
    engine::RetainGuard keep(top);
    if (top->getParent()) top->removeFromParent();
    stack_->removeAt(stack_->count() - 1);
}

void BattlePausingLayer::changeLayer(engine::Layer* layer) {
    if (!layer || !stack_) return;
    engine::RetainGuard self(this);
    engine::RetainGuard keep(layer);
    // An open sub-page is replaced, not covered: menu and help become menu and settings. With the
    // menu alone nothing is popped, and the menu is hidden below instead.
    popLayer();
    if (stack_->count() == 1) static_cast<engine::Node*>(stack_->at(0))->setVisible(false);
    pushLayer(layer);
    updateBackButton();
}

void BattlePausingLayer::back() {
    if (!stack_) return;
    engine::RetainGuard self(this);
    popLayer();
    updateBackButton();
    // The menu was hidden, not removed, when the sub-page opened, so showing it again is enough.
    if (stack_->count() == 1) static_cast<engine::Node*>(stack_->at(0))->setVisible(true);
}

void BattlePausingLayer::giveup() { report(PAUSING_ACTION_GIVE_UP); }

void BattlePausingLayer::updateBackButton() {
    if (!backButton_) return;
    // Two or more pages mean that a sub-page is open, so caption and tag switch together from
    // resume to back.
    const bool subPage = stack_ && stack_->count() >= 2;
    backButton_->setTitleForState(caption(subPage ? "BattlePausingLayer_002" : "BattlePausingLayer_001"),
                                  engine::Control::State::NORMAL);
    backButton_->setTag(subPage ? BACK_TAG : RESUME_TAG);
}

void BattlePausingLayer::report(int tag) {
    // The receiver may remove this overlay during the callback, so the layer holds itself until
    // the call returns.
    engine::RetainGuard self(this);
    // Button tags double as action ids, so the tags and the values of PausingActionID have to stay
    // equal.
    if (selected_) selected_(static_cast<PausingActionID>(tag));
}

void BattlePausingLayer::actionOfButton(engine::RefObject* sender, engine::ControlEvent) {
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    auto* button = dynamic_cast<engine::Control*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // These two choices end in the callback, while back stays inside the overlay. Any other tag
    // only plays the sound.
    if (tag == RESUME_TAG || tag == LEAVE_TAG) {
        report(tag);
    } else if (tag == BACK_TAG) {
        back();
    }
    if (BattleSystem* system = BattleSystem::existingSystem()) system->soundEffectPlayWithDelayAndFilepath(0.0f, kTapSound);
}

void BattlePausingLayer::actionOfMenu(engine::RefObject* sender) {
    engine::RetainGuard self(this);
    engine::RetainGuard keepSender(sender);
    // The item's tag is passed on unfiltered and without a sound, so it has to be a valid action
    // id.
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) report(item->getTag());
}
