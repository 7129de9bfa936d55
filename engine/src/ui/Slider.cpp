/*
 * Lets a thumb be dragged along a track to pick a value between a minimum and a maximum. A touch
 * becomes a value in valueForLocation(), and setValue() clamps it, redraws through needsLayout()
 * and sends VALUE_CHANGED. The range setters end in setValue() too, so they also send the event,
 * even when the value stays the same.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/gfx/Sprite.h"
#include "engine/platform/Log.h"

namespace engine {

Slider* Slider::create(const std::string& trackFile, const std::string& progressFile, const std::string& thumbFile) {
    Sprite* track = Sprite::create(trackFile);
    Sprite* progress = Sprite::create(progressFile);
    Sprite* thumb = Sprite::create(thumbFile);
    if (!track || !progress || !thumb) {
        Log::error(Log::engineTag(), "slider picture missing: " + (!track ? trackFile : !progress ? progressFile : thumbFile));
        return nullptr;
    }
    return create(track, progress, thumb);
}

Slider* Slider::create(Sprite* track, Sprite* progress, Sprite* thumb) {
    auto* slider = new Slider();
    if (!slider->initWithSprites(track, progress, thumb)) {
        slider->release();
        return nullptr;
    }
    return autoreleased(slider);
}

bool Slider::initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb) {
    if (!track || !progress || !thumb || !Control::init()) return false;
    track_ = track;
    progress_ = progress;
    thumb_ = thumb;
    // The full rectangle is kept because needsLayout() cuts each new width from it; cutting the
    // current one would shrink the picture further every time.
    progressRect_ = progress->getTextureRect();
    setContentSize(track->getContentSize());
    const float midY = track->getContentSize().height / 2;
    track->setAnchorPoint(Vec2(0.5f, 0.5f));
    track->setPosition(track->getContentSize().width / 2, midY);
    progress->setAnchorPoint(Vec2(0, 0.5f));
    progress->setPosition(0, midY);
    thumb->setPosition(0, midY);
    addChild(track);
    addChild(progress);
    addChild(thumb);
    needsLayout();
    return true;
}

void Slider::setValue(float value) {
    value_ = std::min(std::max(value, minimum_), maximum_);
    needsLayout();
    sendActionsForControlEvents(eventBit(ControlEvent::VALUE_CHANGED));
}

void Slider::setMinimumValue(float minimum) {
    minimum_ = minimum;
    // The range must never be empty: a minimum of 5 set against a maximum of 3 moves the maximum
    // to 6.
    if (minimum_ >= maximum_) maximum_ = minimum_ + 1.0f;
    setValue(value_);
}

void Slider::setMaximumValue(float maximum) {
    maximum_ = maximum;
    if (maximum_ <= minimum_) minimum_ = maximum_ - 1.0f;
    setValue(value_);
}

float Slider::valueForLocation(const Vec2& location) const {
    const float width = getContentSize().width;
    // Touches beyond either end count as that end, and a slider without width gives the minimum
    // instead of dividing by zero.
    const float ratio = width > 0 ? std::min(std::max(location.x / width, 0.0f), 1.0f) : 0.0f;
    return minimum_ + ratio * (maximum_ - minimum_);
}

void Slider::needsLayout() {
    // Until initWithSprites() has stored the pictures there is nothing to lay out.
    if (!thumb_) return;
    const float range = maximum_ - minimum_;
    const float ratio = range > 0 ? (value_ - minimum_) / range : 0;
    const float x = ratio * getContentSize().width;
    thumb_->setPositionX(x);
    Rect rect = progressRect_;
    // The picture is cropped, not scaled: in a range of 0 to 10 a value of 4 shows the left 40
    // percent of it.
    rect.size.width = progressRect_.size.width * ratio;
    progress_->setTextureRect(rect);
}

bool Slider::onTouchBegan(Touch* touch) {
    // A press that ended without a call here would leave tracking_ set and block every later
    // touch, so it is cleared first.
    if (pressWasDropped(tracking_)) {
        tracking_ = false;
        setHighlighted(false);
    }
    if (tracking_ || !acceptsTouch(touch)) return false;
    // The handlers run by setValue() may release the slider.
    RetainGuard self(this);
    tracking_ = true;
    setHighlighted(true);
    setValue(valueForLocation(touchLocation(touch)));
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    if (tracking_) setValue(valueForLocation(touchLocation(touch)));
}

void Slider::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    RetainGuard self(this);
    // Cleared before setValue(), so a handler run by this last change finds the press already
    // over.
    tracking_ = false;
    setHighlighted(false);
    setValue(valueForLocation(touchLocation(touch)));
}

void Slider::onTouchCancelled(Touch*) {
    tracking_ = false;
    setHighlighted(false);
}

}  // namespace engine
