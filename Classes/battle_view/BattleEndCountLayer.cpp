#include "battle_view/BattleEndCountLayer.h"

#include <cstdio>

#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleSystem.h"
#include "engine/director/Director.h"

namespace {

BattleEndMonitor* endMonitor() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getEndMonitor() : nullptr;
}

float designScale() { return engine::Director::shared().windowSize().width / 640.0f; }

}  // namespace

BattleEndCountLayer* BattleEndCountLayer::create() { return engine::createWith<BattleEndCountLayer>(); }

bool BattleEndCountLayer::init() { return engine::Layer::init(); }

BattleEndCountLayer::~BattleEndCountLayer() {
    unschedule(&BattleEndCountLayer::updateForLimitTime);
    unschedule(&BattleEndCountLayer::updateForLimitWait);
    countLabel_.reset();
}

void BattleEndCountLayer::setupForLimitTime(float fontSize, const engine::Vec2& position) {
    setPosition(position);
    setContentSize(engine::Size(50, 50));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setIgnoresAnchorPointForPosition(false);
    createCountLabel("0", kFont, fontSize * designScale());
    if (countLabel_) addChild(countLabel_.get());
    schedule(&BattleEndCountLayer::updateForLimitTime);
}

void BattleEndCountLayer::setupForLimitWait(float fontSize) {
    setContentSize(engine::Size(40, 60));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setIgnoresAnchorPointForPosition(false);
    createCountLabel("0", kFont, fontSize * designScale());
    if (countLabel_) addChild(countLabel_.get());
    schedule(&BattleEndCountLayer::updateForLimitWait);
}

void BattleEndCountLayer::createCountLabel(const std::string& text, const std::string& font, float size) {
    cleanupCountLabel();
    countLabel_ = VQLabelBMFont::create(text, font, size);
    if (!countLabel_) return;
    countLabel_->setPosition(getCenterPosition());
    countLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    countLabel_->setIgnoresAnchorPointForPosition(false);
}

void BattleEndCountLayer::cleanupCountLabel() {
    if (!countLabel_) return;
    if (countLabel_->getParent()) countLabel_->removeFromParent(true);
    countLabel_.reset();
}

void BattleEndCountLayer::updateCountLabel(const std::string& text) {
    if (countLabel_) countLabel_->setString(text);
}

engine::Vec2 BattleEndCountLayer::getCenterPosition() const {
    return engine::Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
}

void BattleEndCountLayer::updateForLimitTime(float) {
    BattleEndMonitor* monitor = endMonitor();
    if (!monitor) return;
    float seconds = monitor->getRemainingTimeInSeconds();
    if (!(seconds > 0.0f)) seconds = 0.0f;
    char text[64];  // room for the largest float
    std::snprintf(text, sizeof text, "%03.0f", static_cast<double>(seconds));
    updateCountLabel(text);
}

void BattleEndCountLayer::updateForLimitWait(float) {
    BattleEndMonitor* monitor = endMonitor();
    if (!monitor) return;
    char text[32];
    std::snprintf(text, sizeof text, "%03d", monitor->getCountOfRemainingWait());
    updateCountLabel(text);
}
