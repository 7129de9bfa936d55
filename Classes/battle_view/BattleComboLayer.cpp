/*
 * Shows the combo count with a short pop and keeps the gauge in step with the battle's combo
 * record. init builds the nodes and fetches the record once; the count-up calls make the layer
 * visible, and update hides it again. All of them lean on that one record, and without it the
 * count-ups and update do nothing.
 */
#include "battle_view/BattleComboLayer.h"

#include <algorithm>
#include <climits>
#include <string>

#include "app/data/ResourcesManager.h"
#include "app/widgets/SpriteBar.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleCombo.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "engine/action/Fade.h"
#include "engine/action/Parallel.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"

namespace {

constexpr const char* kNumberFont = "fonts/gsan-serif-number.fnt";

// Font sizes are written for a window 640 wide: there the factor is 1, at 1280 it is 2.
float designScale() { return engine::Director::shared().windowSize().width / 640.0f; }

}  // namespace

BattleComboLayer* BattleComboLayer::create() { return engine::createWith<BattleComboLayer>(); }

bool BattleComboLayer::init() {
    if (!VQNodeRGBA::init()) return false;
    setCascadeOpacityEnabled(true);
    BattleSystem* system = BattleSystem::existingSystem();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    // Stays null when no battle system or data manager exists at this moment. It is not looked up
    // again later, so the layer has to be created after the battle data.
    combo_ = data ? data->getComboData() : nullptr;
    const float f = designScale();

    comboLabel_ = VQLabelBMFont::create("HIT", "fonts/gsan-serif-std.fnt", 35 * f);
    if (comboLabel_) {
        comboLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
        comboLabel_->setPosition(10, -6);
        comboLabel_->setSkewX(20);
    }
    // The number label sits in a node of its own, because each count-up replaces the label while
    // the scaling and fading run on the node. Later methods use this node without a null test,
    // hence the failure return.
    numberNode_ = VQNodeRGBA::create();
    if (!numberNode_) return false;
    numberNode_->setCascadeOpacityEnabled(true);
    numberLabel_ = makeNumberLabel(0);
    if (numberLabel_) numberNode_->addChild(numberLabel_.get());

    engine::Sprite* frame = engine::Sprite::create(ResourcesManager::makeFileUrl("images/battle", "bar.png"));
    engine::Sprite* value = engine::Sprite::create(ResourcesManager::makeFileUrl("images/common", "gage3.png"));
    bar_ = SpriteBar::createWithSprite(frame, value, nullptr, engine::Size(-2, 0));
    if (bar_) {
        const engine::Rect rect = getComboBarRect();
        bar_->setAnchorPoint(engine::Vec2(0, 0));
        bar_->setPosition(rect.origin);
        bar_->setScaleX(0.7f);
        bar_->setScaleY(0.5f);
        bar_->setupValues(100, 0, 0);
        bar_->setVisible(false);
        addChild(bar_.get());
    }
    if (comboLabel_) addChild(comboLabel_.get());
    addChild(numberNode_.get());
    scheduleUpdate();
    setVisible(false);
    return true;
}

// Counts how often the value can be divided by ten before it drops below 10: 7 gives 0, 42 gives
// 1, 305 gives 2.
int BattleComboLayer::digitsBelow(int count) {
    int d = 0;
    for (long long n = count; n >= 10; n /= 10) ++d;
    return d;
}

// The label is anchored at its centre, so each further digit moves it 35 to the left to make room:
// x is -17 for 7, -52 for 42 and -87 for 305.
VQLabelBMFont* BattleComboLayer::makeNumberLabel(int count) const {
    VQLabelBMFont* label = VQLabelBMFont::create(std::to_string(count), kNumberFont, 70 * designScale());
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(static_cast<float>(digitsBelow(count)) * -35.0f - 17.0f, 1);
    label->setSkewX(20);
    return label;
}

void BattleComboLayer::animationComboCountUp(int count) {
    if (!combo_ || combo_->getCount() < 1) return;
    setVisible(true);
    // Full opacity matters beyond the look: update lets an expired combo hide the layer only at
    // 255.
    setOpacity(255);
    numberNode_->stopAllActions();
    numberNode_->removeAllChildren();
    numberLabel_ = makeNumberLabel(count);
    if (numberLabel_) numberNode_->addChild(numberLabel_.get());
    const float scale = numberNode_->getScale();
    // The first pair takes no time and sets the start of the pop, three times the size at opacity
    // 180; the second brings both back within 0.2 seconds.
    numberNode_->runAction(engine::Sequence::create(
        {engine::Parallel::create({engine::Scale::createTo(0, scale * 3), engine::Fade::createTo(0, 180)}),
         engine::Parallel::create({engine::Scale::createTo(0.2f, scale), engine::Fade::createTo(0.2f, 255)})}));
}

void BattleComboLayer::animationComboCountUp() {
    if (combo_) animationComboCountUp(combo_->getCount());
}

void BattleComboLayer::animationComboCountUp(engine::RefObject* object) {
    if (auto* value = dynamic_cast<engine::IntValue*>(object)) {
        // The engine integer is wider than int, so it is clamped first; a plain cast could turn a
        // huge value into an unrelated one.
        animationComboCountUp(static_cast<int>(std::clamp<long long>(value->value(), INT_MIN, INT_MAX)));
    } else {
        animationComboCountUp();
    }
}

void BattleComboLayer::updateBarWithValue(float value) {
    if (bar_) bar_->updateCurrentValue(value);
}

void BattleComboLayer::updateBarFromBattleCombo() {
    if (combo_) updateBarWithValue(combo_->getGauge());
}

// An empty gauge hides the layer at whatever opacity it has, while expiry also needs the layer
// visible and fully opaque.
void BattleComboLayer::update(float) {
    if (!combo_) return;
    const float gauge = combo_->getGauge();
    updateBarWithValue(gauge);
    if (gauge <= 0) setVisible(false);
    // A layer fading in (below full opacity) is not hidden by the expiry.
    if (combo_->getAliveTime() <= 0 && isVisible() && getOpacity() == 255) setVisible(false);
}
