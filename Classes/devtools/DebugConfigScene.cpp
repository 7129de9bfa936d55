/*
 * Lets a developer flip stored debug settings from one scrolling list. The constructor fills the
 * key array, and init builds the rows from it, giving each switch the index of its key as tag; the
 * handlers use that tag to find the key again, so array order and tags must stay in step. A change
 * is stored at once and the frame interval is set anew. A separate slider handler stores whole
 * numbers and depends on being called again by its own correction.
 */
#include "devtools/DebugConfigScene.h"

#include <cmath>

#include "app/data/DebugSwitches.h"
#include "app/data/ResourcesManager.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/platform/PlatformSupport.h"
#include "engine/core/Color.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/Layer.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlEvent.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"

namespace {

// Screen order, which is not DebugSwitches::switchKeys()'s.
const char* const kKeys[DebugConfigScene::kKeyCount] = {
    DebugSwitches::BATTLE_UNIT_DEAD_FAST,          DebugSwitches::BATTLE_ENEMY_KILL_FAST,
    DebugSwitches::BATTLE_LAST_STAGE,              DebugSwitches::BATTLE_MP_MAX,
    DebugSwitches::TUTORIAL_SKIP,                  DebugSwitches::HIGH_FPS,
    DebugSwitches::HIGH_SPEED,                     DebugSwitches::BATTLE_ALWAYS_CRITICAL,
    DebugSwitches::BATTLE_ALWAYS_BUFF_EFFECT,      DebugSwitches::BATTLE_ALWAYS_ABNORMAL_EFFECT,
    DebugSwitches::BATTLE_CHARACTER_TOUCH_RECT,    DebugSwitches::BATTLE_CHARACTER_WAIT,
    DebugSwitches::BATTLE_CHARACTER_ELAPSED_TURN,  DebugSwitches::BATTLE_CHARACTER_BUFF_AND_ST,
    DebugSwitches::BATTLE_END_PARAMETERS,          DebugSwitches::BATTLE_SYSTEM_PARAMETERS,
    DebugSwitches::BATTLE_ENEMY_PARAMETERS,        DebugSwitches::BATTLE_SKIP,
};

// Font sizes are given for a screen 640 wide and scaled to the window: at a width of 960 the
// factor is 1.5, so the 24 point Back title becomes 36.
float designScale() { return engine::Director::shared().windowSize().width / 640; }

engine::Sprite* commonSprite(const char* file) {
    return engine::Sprite::create(ResourcesManager::makeFileUrl("images/common", file));
}

}  // namespace

DebugConfigScene* DebugConfigScene::create() { return engine::createWith<DebugConfigScene>(); }

DebugConfigScene::DebugConfigScene() {
    keys_ = engine::RefArray::createWithCapacity(kKeyCount);
    // The scene's own hold on the array, given back in the destructor.
    keys_->retain();
    // The key count in the header must match the list above: a count larger than the list would
    // leave null pointers to be read here.
    for (const char* key : kKeys) keys_->append(engine::StringValue::create(key));
}

DebugConfigScene::~DebugConfigScene() { keys_->release(); }

std::string DebugConfigScene::keyAt(int tag) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    auto* key = tag >= 0 ? keys_->atAs<engine::StringValue>(static_cast<size_t>(tag)) : nullptr;
    return key ? key->value() : std::string();
}

bool DebugConfigScene::init() {
    if (!VQScene::init()) return false;
    const engine::Size visible = getVisibleSize();
    const float scale = designScale();

    engine::Layer* container = engine::Layer::create();
    engine::Button* back = engine::Button::create("Back", "Helvetica-Bold", 24 * scale);
    back->setTitleColorForState(engine::colors::black, engine::Control::State::HIGHLIGHTED);
    back->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    back->setPosition(engine::Vec2(320, 40));
    back->addTarget(this, &DebugConfigScene::touchUpBackButton, engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE));
    container->addChild(back);

    const int count = static_cast<int>(keys_->count());
    for (int n = 0; n < count; ++n) {
        // Rows are laid from the bottom up, so the keys are taken in reverse. With 18 keys, n = 0
        // puts key 17 at y 140 and n = 17 puts key 0 at y 1840, the top row.
        const int index = count - 1 - n;
        const std::string key = keyAt(index);
        const float y = kFirstRowY + kRowHeight * static_cast<float>(n);
        engine::Switch* control =
            engine::Switch::create(commonSprite("switch-mask.png"), commonSprite("switch-on.png"),
                                   commonSprite("switch-off.png"), commonSprite("switch-thumb.png"),
                                   engine::TextLabel::create("On", "Arial", 16 * scale),
                                   engine::TextLabel::create("Off", "Arial", 16 * scale));
        if (!control) {
            engine::Log::error("DebugConfigScene", "no switch pictures for " + key);
            // The row stays blank, without its label, but the others keep their places and tags
            // because both come from the loop counter and not from the children added.
            continue;
        }
        control->setTag(index);
        control->setPosition(engine::Vec2(320, y));
        // The stored state goes in before the target, so opening the screen writes nothing.
        control->setOn(engine::Settings::shared().getBool(key, false));
        control->addTarget(this, &DebugConfigScene::valueChanged, engine::eventBit(engine::ControlEvent::VALUE_CHANGED));
        container->addChild(control);

        engine::TextLabel* label = engine::TextLabel::create(key, "", 26 * scale);
        label->setFontFillColor(engine::colors::white);
        label->setPosition(engine::Vec2(320, y - 30));
        container->addChild(label);
    }

    // One row height is counted for each key above the first row's offset: 140 + 18 * 100 = 1940,
    // which leaves 100 above the top row.
    const float height = kFirstRowY + kRowHeight * static_cast<float>(count);
    scrollView_ = engine::ScrollView::create(visible, container);
    scrollView_->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView_->setContentSize(engine::Size(visible.width, height));
    scrollView_->setPosition(engine::Vec2());
    // Opens the list at its top. With a content height of 1940 and a visible height of 1136 the
    // offset is -804, which moves the content down until its upper edge meets the top of the view.
    scrollView_->setContentOffset(engine::Vec2(0, -(height - visible.height)));
    addChild(scrollView_);
    return true;
}

void DebugConfigScene::applyFrameInterval() {
    const double interval = DebugSwitches::isOn(DebugSwitches::HIGH_FPS)
                                ? 1.0 / 60
                                : 1.0 / brisel::plugin::PlatformSupport::getFps();
    engine::Director::shared().setAnimationInterval(interval);
}

void DebugConfigScene::valueChanged(engine::RefObject* sender, engine::ControlEvent /*event*/) {
    auto* control = dynamic_cast<engine::Switch*>(sender);
    if (!control) return;
    const std::string key = keyAt(control->getTag());
    // A tag that names no key stores nothing.
    if (key.empty()) return;
    DebugSwitches::setOn(key.c_str(), control->isOn());
    // Run for whichever switch changed, not just the frame rate one; for the others it sets the
    // same interval again.
    applyFrameInterval();
}

void DebugConfigScene::touchUpBackButton(engine::RefObject* /*sender*/, engine::ControlEvent /*event*/) {
    SceneManager::sharedManager()->push(scene_def::TITLE_SCENE);
}

// Works in two rounds. A slider at 2.4 is first set to 2 and nothing is stored; that change calls
// this method again, now with a whole value, and the inner call stores 2.
void DebugConfigScene::actionOfSlider(engine::RefObject* sender, engine::ControlEvent /*event*/) {
    auto* slider = dynamic_cast<engine::Slider*>(sender);
    if (!slider) return;
    const std::string key = keyAt(slider->getTag());
    if (key.empty()) return;
    // The nearest whole number the slider can hold: one past an end of its range would be
    // clamped off again and come back here for ever.
    float whole = std::floor(slider->getValue() + 0.5f);
    // In a range of 0 to 2.6 the value 2.6 rounds to 3, which is past the end, so it becomes 2.
    if (whole > slider->getMaximumValue()) whole = std::floor(slider->getMaximumValue());
    if (whole < slider->getMinimumValue()) whole = std::ceil(slider->getMinimumValue());
    if (slider->getValue() != whole) {
        // In a range of 0.2 to 0.8 the two corrections end at 1, which the slider clamps back to
        // 0.8. The inner call then still finds a difference, and this return ends what would be
        // endless recursion.
        if (snapping_) return;  // no whole number in its range
        snapping_ = true;
        slider->setValue(whole);  // its own change event comes back here
        snapping_ = false;
        return;
    }
    // Reached only when the slider already stands on the whole number.
    engine::Settings::shared().setInt(key, static_cast<int>(whole));
    engine::Settings::shared().flush();
}
