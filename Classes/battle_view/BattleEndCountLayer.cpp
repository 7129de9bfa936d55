/*
 * Shows a countdown of at least three digits in a bitmap font label and refreshes it from the
 * battle's end monitor. Either set-up sizes the layer, builds the label and schedules its own
 * update; that update reads the monitor, turns the value into text and hands it to the label.
 * While there is no battle system or no monitor, the updates return early and the last text stays.
 */
#include "battle_view/BattleEndCountLayer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleSystem.h"
#include "engine/director/Director.h"

namespace {

// Looked up again on each update, so the layer keeps no pointer that could outlive the battle.
BattleEndMonitor* endMonitor() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getEndMonitor() : nullptr;
}

// In a window 1280 wide the factor is 2, so a font size of 20 becomes 40.
float designScale() { return engine::Director::shared().windowSize().width / 640.0f; }

// A whole number that is not negative, zero-padded to three places as "%03d" and "%03.0f"
// print it, without the formatter: the count is shown anew on every frame.
std::string threePlaces(unsigned long long value) {
    // The largest 64-bit value has 20 digits, so to_chars cannot run out of room and its error
    // code needs no check.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const size_t length = static_cast<size_t>(end - digits);
    // 7 gets two zeros and reads "007"; 1234 is already longer than three places and is shown in
    // full.
    std::string text(length < 3 ? 3 - length : 0, '0');
    text.append(digits, length);
    return text;
}

}  // namespace

BattleEndCountLayer* BattleEndCountLayer::create() { return engine::createWith<BattleEndCountLayer>(); }

bool BattleEndCountLayer::init() { return engine::Layer::init(); }

BattleEndCountLayer::~BattleEndCountLayer() {
    // Both are unscheduled because nothing records which set-up ran.
    unschedule(&BattleEndCountLayer::updateForLimitTime);
    unschedule(&BattleEndCountLayer::updateForLimitWait);
    countLabel_.reset();
}

void BattleEndCountLayer::setupForLimitTime(float fontSize, const engine::Vec2& position) {
    setPosition(position);
    setContentSize(engine::Size(50, 50));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setIgnoresAnchorPointForPosition(false);
    // The content size must be set before this call, as the label is placed at its centre, here
    // (25, 25).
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
    // The old label leaves its parent first, so a repeated set-up does not show two counts on top
    // of each other.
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

// In the default rounding mode a half goes to the even neighbour: 2.5 gives "002" and 3.5 gives
// "004".
std::string BattleEndCountLayer::limitTimeText(float seconds) {
    // "%.0f" rounds the exact value in the current rounding mode, as nearbyint does.
    const double rounded = std::nearbyint(static_cast<double>(seconds));
    // The sign bit also catches -0.0, which printf writes with a minus sign. NaN and infinity fail
    // the comparison and go to the formatter too; below 1e18 the cast to an integer is well
    // defined.
    if (!std::signbit(rounded) && rounded < 1e18) return threePlaces(static_cast<unsigned long long>(rounded));
    char text[64];  // room for the largest float
    std::snprintf(text, sizeof text, "%03.0f", static_cast<double>(seconds));
    return text;
}

std::string BattleEndCountLayer::limitWaitText(int count) {
    // Negative counts keep printf's form, where the sign takes one of the three places: -5 gives
    // "-05".
    if (count >= 0) return threePlaces(static_cast<unsigned long long>(count));
    char text[32];
    std::snprintf(text, sizeof text, "%03d", count);
    return text;
}

void BattleEndCountLayer::updateForLimitTime(float) {
    BattleEndMonitor* monitor = endMonitor();
    if (!monitor) return;
    float seconds = monitor->getRemainingTimeInSeconds();
    // Written as a negated test so that NaN, for which every ordering comparison is false, also
    // becomes 0.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    updateCountLabel(limitTimeText(seconds));
}

void BattleEndCountLayer::updateForLimitWait(float) {
    BattleEndMonitor* monitor = endMonitor();
    if (!monitor) return;
    updateCountLabel(limitWaitText(monitor->getCountOfRemainingWait()));
}
