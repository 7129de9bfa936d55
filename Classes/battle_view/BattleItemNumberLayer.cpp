/*
 * Shows a number and rolls it up to its target in steps. The set-up takes the layer's size from an
 * icon, builds the label and makes the shown, previous and target numbers equal. playGetAction
 * later fixes the step size and starts a loop that queues itself again until the target is
 * reached.
 */
#include "battle_view/BattleItemNumberLayer.h"

#include <algorithm>
#include <cmath>

#include "app/data/ResourcesManager.h"
#include "app/widgets/VQLabelBMFont.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"

BattleItemNumberLayer::~BattleItemNumberLayer() {
    // Balances the references that the two setters retain.
    engine::safeRelease(bgSprite_);
    engine::safeRelease(numberLabel_);
}

void BattleItemNumberLayer::setBgSprite(engine::Sprite* sprite) { engine::assignRetained(bgSprite_, sprite); }

void BattleItemNumberLayer::setNumberLabel(VQLabelBMFont* label) { engine::assignRetained(numberLabel_, label); }

std::string BattleItemNumberLayer::formatNumber(int number) const { return std::to_string(number); }

void BattleItemNumberLayer::setDisplayString(int number) {
    if (numberLabel_) numberLabel_->setString(formatNumber(number));
}

bool BattleItemNumberLayer::initWithNumber(int number, const char* iconFrame, const char* initialText) {
    ResourcesManager::addSpriteFrameCacheWithFile(nullptr, "battle_pack.plist");
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(
            ResourcesManager::makeSpriteFrameName("images/battle_pack", iconFrame))) {
        setBgSprite(icon);
        const engine::Size size = icon->getContentSize();
        setContentSize(size);
        icon->setPosition(std::floor(size.width * 0.5f), std::floor(size.height * 0.5f));
    }
    const float fontSize = 15.0f * engine::Director::shared().windowSize().width / 640.0f;
    if (VQLabelBMFont* label = VQLabelBMFont::create(initialText, "fonts/gsan-serif-number.fnt", fontSize)) {
        // Anchored at its bottom right corner, so further digits extend the label to the left.
        label->setAnchorPoint(engine::Vec2(1, 0));
        label->setPosition(0, 0);
        setNumberLabel(label);
        addChild(label);
    }
    setDisplayString(number);
    setNumber(number);
    setNumberBefore(number);
    setNumberNext(number);
    return true;
}

void BattleItemNumberLayer::playGetAction(float delay) {
    if (getNumber() == getNumberNext()) return;
    setRestartFlg(true);
    // Subtracted as doubles, since the distance between two ints can exceed the int range.
    const double difference = static_cast<double>(getNumberNext()) - getNumber();
    // From 100 to 160 the step is 60 / 12 + 1 = 6, which takes ten steps. The step is larger than
    // a twelfth of the distance, so an upward roll takes at most twelve.
    setStepCountupNumber(static_cast<int>(std::floor(difference / 12.0 + 1.0)));
    runAction(engine::Sequence::create({engine::Delay::create(std::max(delay, 0.0f)),
                                        engine::CallBack::create(this, &BattleItemNumberLayer::loopDoramRollCountUp)}));
}

void BattleItemNumberLayer::loopDoramRollCountUp() {
    // The sum is made in long long so that it cannot overflow near the int limit, and is then
    // capped at the target. A target below the shown number is reached in one step: from 10 to 4,
    // the step gives 11 and the cap 4.
    const long long stepped = static_cast<long long>(getNumber()) + std::max(getStepCountupNumber(), 1);
    const int number = static_cast<int>(std::min<long long>(stepped, getNumberNext()));
    setNumber(number);
    setDisplayString(number);
    if (number < getNumberNext()) {
        runAction(engine::Sequence::create({engine::Delay::create(kRollInterval),
                                            engine::CallBack::create(this, &BattleItemNumberLayer::loopDoramRollCountUp)}));
    }
}
