/*
 * Previews a battle background without running a battle. setupWithBattleLayer copies positions and
 * sizes from the battle root's placeholders and builds the background, the control panel and two
 * buttons; onEnter then loads the first background and applies the speed. After that the controls
 * drive everything: the edit box calls changeBackGroundByID, while the slider and switches lead to
 * the background layer directly or through applySpeed. Slider and direction switch together hold
 * the speed, which is read from them each time and stored nowhere else.
 */
#include "devtools/TestBattleBGLayer.h"

#include <cstdio>

#include "app/data/ResourcesManager.h"
#include "app/framework/SceneManager.h"
#include "app/platform/Loading.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleBGLayer.h"
#include "battle_view/BattleLayer.h"
#include "devtools/DevToolsControls.h"
#include "devtools/TestBattleBGEditBox.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/Layer.h"
#include "engine/sched/Scheduler.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"

namespace {

engine::Sprite* commonSprite(const char* name) {
    return engine::Sprite::create(ResourcesManager::makeFileUrl("images/common", name));
}

// The font size is given in design units and multiplied by the design scale here, so callers pass
// plain sizes such as 16.
engine::TextLabel* boldLabel(const std::string& text, float size, const engine::Vec2& position) {
    engine::TextLabel* label = engine::TextLabel::create(text, "Helvetica-Bold", size * DevToolsControls::designScale());
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(position);
    return label;
}

// May return null, so callers test the result before placing the button.
engine::Button* sizedButton(const std::string& title, int tag, const engine::Size& size) {
    engine::Button* button = ResourcesManager::createButton(title, tag, 20);
    if (button) button->setPreferredSize(size);
    return button;
}

}  // namespace

TestBattleBGLayer* TestBattleBGLayer::create() { return engine::createWith<TestBattleBGLayer>(); }

bool TestBattleBGLayer::init() { return VQLayer::init(); }

void TestBattleBGLayer::update(float dt) { engine::Node::update(dt); }

void TestBattleBGLayer::onEnter() {
    VQLayer::onEnter();
    // Needs setupWithBattleLayer to have run first: without the background layer this call and
    // applySpeed skip their work on it, and nothing is shown.
    changeBackGroundByID(kFirstBackground);
    applySpeed();
    // The time scale is set on the shared scheduler, so it reaches beyond this layer. Normal speed
    // matches the button, which is built offering Fast Mode.
    engine::Scheduler::shared().setTimeScale(BattleSystem::getPlaySpeed(BattleSystem::PLAY_MODE_NORMAL));
    Loading::dismiss();
}

// Each placeholder is optional: a missing one drops just the part that would take its place. The
// root is only read, and no pointer to it is kept.
void TestBattleBGLayer::setupWithBattleLayer(BattleLayer* root) {
    if (!root) return;
    setContentSize(root->getContentSize());
    setAnchorPoint(engine::Vec2());
    setPosition(engine::Vec2());
    if (engine::Layer* stage = root->getStagePlaceholder()) {
        bgLayer_ = BattleBGLayer::create();
        if (bgLayer_) {
            bgLayer_->setPosition(stage->getPosition());
            bgLayer_->setContentSize(stage->getContentSize());
            addChild(bgLayer_);
        }
    }
    if (engine::Layer* at = root->getATPlaceholder()) {
        if (engine::Sprite* header = engine::Sprite::create("images/battle/battle-haeder.png")) {
            // The offset is added to the placeholder's position: one at (0, 800) puts the header
            // at (320, 820).
            header->setPosition(engine::Vec2(at->getPosition().x + 320, at->getPosition().y + 20));
            addChild(header);
        }
    }
    if (engine::Layer* status = root->getPartyStatusPlaceholder()) {
        container_ = engine::Node::create();
        container_->setPosition(status->getPosition());
        // Must come before initScrollView, which copies the content size that this call gives the
        // container.
        setupControllers(container_, status->getContentSize());
        initScrollView(engine::Rect(status->getPosition().x, status->getPosition().y, status->getContentSize().width,
                                    status->getContentSize().height),
                       container_);
    }
    // Both buttons are children of this layer, not of the container, so they stay in place when
    // the panel scrolls. Their anchors are the bottom corners, which keeps a margin of 10 from the
    // edges whatever the button's width.
    const engine::Size size = getContentSize();
    if (engine::Button* fast = sizedButton("Fast Mode", TAG_FAST_MODE, engine::Size(150, 50))) {
        fast->setAnchorPoint(engine::Vec2(1, 0));
        fast->setPosition(engine::Vec2(size.width - 10, 10));
        fast->addTarget(this, &TestBattleBGLayer::actionOfButton, engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
        addChild(fast);
    }
    if (engine::Button* back = sizedButton("Back", TAG_BACK, engine::Size(100, 50))) {
        back->setAnchorPoint(engine::Vec2(0, 0));
        back->setPosition(engine::Vec2(10, 10));
        back->addTarget(this, &TestBattleBGLayer::actionOfButton, engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
        addChild(back);
    }
}

void TestBattleBGLayer::setupControllers(engine::Node* node, const engine::Size& size) {
    if (!node) return;
    if (engine::Node* controller = createController(size)) node->addChild(controller);
    node->setContentSize(size);
}

// Builds a switch that starts off and reports to actionOfSwitch, where the tag tells the two
// switches apart. Returns null if the control can't be created.
engine::Switch* TestBattleBGLayer::createSwitch(const char* on, const char* off, int tag) {
    const float scale = DevToolsControls::designScale();
    engine::Switch* control =
        engine::Switch::create(commonSprite("switch-mask.png"), commonSprite("switch-on.png"),
                               commonSprite("switch-off.png"), commonSprite("switch-thumb.png"),
                               engine::TextLabel::create(on, "Arial", 16 * scale),
                               engine::TextLabel::create(off, "Arial", 16 * scale));
    if (!control) return nullptr;
    control->setTag(tag);
    // Set before the target is added, so the starting state can't call actionOfSwitch on a
    // half-built panel.
    control->setOn(false);
    control->setTouchPriority(kControlTouchPriority);
    control->addTarget(this, &TestBattleBGLayer::actionOfSwitch, engine::eventBit(engine::ControlEvent::VALUE_CHANGED));
    return control;
}

// Places the controls from the top edge down. With a size of 640 x 300 the entry panel is 512 wide
// at (64, 200), the labels sit at y 130, the switches at 90 and the slider at 100.
engine::Node* TestBattleBGLayer::createController(const engine::Size& size) {
    engine::Layer* controller = engine::Layer::create();
    controller->setContentSize(size);
    controller->setPosition(engine::Vec2());

    editBox_ = TestBattleBGEditBox::create();
    const float panelHeight = 100;
    editBox_->setup(engine::Size(size.width * 0.8f, panelHeight), this);
    editBox_->setTag(TAG_ID_ENTRY);
    editBox_->setPosition(engine::Vec2(size.width * 0.1f, size.height - panelHeight));
    controller->addChild(editBox_);

    const float labelsY = size.height - panelHeight - 70;
    controller->addChild(boldLabel("scroll", 16, engine::Vec2(100, labelsY)));
    // Kept in a member because applySpeed rewrites its text; "speed" stands there only until then.
    speedLabel_ = boldLabel("speed", 16, engine::Vec2(size.width / 2, labelsY));
    speedLabel_->setTag(TAG_SPEED_LABEL);
    controller->addChild(speedLabel_);
    controller->addChild(boldLabel("direction", 16, engine::Vec2(size.width - 100, labelsY)));

    if ((scrollSwitch_ = createSwitch("ON", "OFF", TAG_SCROLL_SWITCH))) {
        scrollSwitch_->setPosition(engine::Vec2(100, labelsY - 40));
        controller->addChild(scrollSwitch_);
    }
    if ((speedSlider_ = ResourcesManager::createSlider(1, 20, TAG_SPEED_SLIDER))) {
        speedSlider_->setContentSize(engine::Size(300, 40));
        speedSlider_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        speedSlider_->setPosition(engine::Vec2(size.width / 2 + 50, labelsY - 30));
        // The value is in place before the target is added, and onEnter applies it later through
        // applySpeed.
        speedSlider_->setValue(1);
        speedSlider_->setTouchPriority(kControlTouchPriority);
        speedSlider_->addTarget(this, &TestBattleBGLayer::actionOfSlider,
                                engine::eventBit(engine::ControlEvent::VALUE_CHANGED));
        controller->addChild(speedSlider_);
    }
    if ((directionSwitch_ = createSwitch("R >>", "<< L", TAG_DIRECTION_SWITCH))) {
        directionSwitch_->setPosition(engine::Vec2(size.width - 100, labelsY - 40));
        controller->addChild(directionSwitch_);
    }
    return controller;
}

// Can be called again: an earlier view is replaced. Only the size of the rect is used; the view
// itself is placed at the layer's origin.
void TestBattleBGLayer::initScrollView(const engine::Rect& rect, engine::Node* node) {
    if (scrollView_) {
        // Detached while scrollView_ still holds a reference, so the view can't be destroyed
        // during the call; reset then gives that reference up.
        scrollView_->removeFromParent();
        scrollView_.reset();
    }
    engine::ScrollView* view = engine::ScrollView::create(rect.size, node);
    if (!view) return;
    view->setContentOffset(engine::Vec2());
    // The container has the same size as the view when it comes from setupWithBattleLayer, so the
    // panel fits without scrolling.
    if (node) view->setContentSize(node->getContentSize());
    view->setPosition(engine::Vec2());
    view->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    addChild(view);
    scrollView_ = view;
}

void TestBattleBGLayer::changeBackGroundByID(int id) {
    // Ids below 1 show the first background.
    if (bgLayer_) bgLayer_->setupBackGrounds(id < 1 ? kFirstBackground : id);
    // The new background begins with scrolling shown as off, so the switch has to be turned on
    // again for each id.
    if (scrollSwitch_) scrollSwitch_->setOn(false, false);
}

// A slider at 5 gives 5, or -5 with the direction switch on. A missing slider counts as 1 and a
// missing switch as off.
float TestBattleBGLayer::signedSpeed() const {
    const float value = speedSlider_ ? speedSlider_->getValue() : 1;
    return directionSwitch_ && directionSwitch_->isOn() ? -value : value;
}

// Hands the signed speed to the background layer and mirrors it in the label. A speed of -5 reads
// "speed -5.0 | -1.5 | 0.0". The factor 0.3 is a literal of this label, not read back from the
// background layer, so it must be kept in step by hand. The longest text, at -20, has 24
// characters and fits the buffer.
void TestBattleBGLayer::applySpeed() {
    const float x = signedSpeed();
    if (bgLayer_) bgLayer_->setScrollSpeedWithFrontBase(x);
    if (!speedLabel_) return;
    char text[64];
    // The last layer stands still: a plain 0.0, never "-0.0".
    std::snprintf(text, sizeof text, "speed %.1f | %.1f | %.1f", x, 0.3f * x, 0.0);
    speedLabel_->setString(text);
}

void TestBattleBGLayer::actionOfSlider(engine::RefObject* sender, engine::ControlEvent event) {
    auto* slider = dynamic_cast<engine::Slider*>(sender);
    if (!slider || event != engine::ControlEvent::VALUE_CHANGED || slider->getTag() != TAG_SPEED_SLIDER) return;
    applySpeed();
}

void TestBattleBGLayer::actionOfSwitch(engine::RefObject* sender, engine::ControlEvent event) {
    auto* control = dynamic_cast<engine::Switch*>(sender);
    // The background layer is tested here once, so the cases below can use it directly.
    if (!control || event != engine::ControlEvent::VALUE_CHANGED || !bgLayer_) return;
    switch (control->getTag()) {
        case TAG_SCROLL_SWITCH:
            if (control->isOn())
                bgLayer_->startScroll();
            else
                bgLayer_->stopScroll();
            break;
        case TAG_DIRECTION_SWITCH:
            // The new sign is applied before the reset, so the scroll restarts from a state that
            // already has the new direction.
            applySpeed();
            bgLayer_->resetScroll();
            break;
        default: break;
    }
}

// Fast and normal share one button: each press changes its tag along with its title, so the next
// press lands in the other case. Changing one without the other would make the title announce the
// wrong speed.
void TestBattleBGLayer::actionOfButton(engine::RefObject* sender, engine::ControlEvent /*event*/) {
    auto* button = dynamic_cast<engine::Button*>(sender);
    if (!button) return;
    // The title names the speed the next press selects.
    switch (button->getTag()) {
        case TAG_FAST_MODE:
            engine::Scheduler::shared().setTimeScale(BattleSystem::getPlaySpeed(BattleSystem::PLAY_MODE_FAST));
            button->setTitleForState("Normal Mode", engine::Control::State::NORMAL);
            button->setTag(TAG_NORMAL_MODE);
            break;
        case TAG_NORMAL_MODE:
            engine::Scheduler::shared().setTimeScale(BattleSystem::getPlaySpeed(BattleSystem::PLAY_MODE_NORMAL));
            button->setTitleForState("Fast Mode", engine::Control::State::NORMAL);
            button->setTag(TAG_FAST_MODE);
            break;
        // Leaves the test by popping the current scene, which returns to the one beneath it.
        case TAG_BACK: SceneManager::sharedManager()->pop(); break;
        default: break;
    }
}
