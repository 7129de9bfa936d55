/*
 * Counts a shown number toward an end value, one step per frame, and prints it through a
 * bitmap-font child made on entering the stage. actionRoll() settles the step and schedules
 * update(), which moves now_, draws it and, on arrival, unschedules itself and tells the delegate.
 * The numbers have to be set before actionRoll(): the step comes from before_ and after_, while
 * the motion begins at now_.
 */
#include "app/widgets/VQLabelRollNumber.h"

#include <cmath>
#include <cstdio>

#include "app/widgets/VQLabelBMFont.h"
#include "app/widgets/VQLabelRollNumberDelegate.h"
#include "engine/core/Guard.h"
#include "engine/director/Director.h"

VQLabelRollNumber* VQLabelRollNumber::create() { return engine::createWith<VQLabelRollNumber>(); }

engine::NodeLoader* VQLabelRollNumber::loader() { return engine::NodeLoaderFor<VQLabelRollNumber>::loader(); }

VQLabelRollNumber::~VQLabelRollNumber() { engine::safeRelease(viewLabel_); }

float VQLabelRollNumber::calcLoopAddNumber(float before, float after) {
    long frames = std::lround(1.0 / engine::Director::shared().animationInterval());
    // An interval above 2 seconds rounds to 0 frames, which would divide by zero. At 1/60 second,
    // 0 to 300 gives a step of 5.
    if (frames < 1) frames = 1;
    return (after - before) / static_cast<float>(frames);
}

float VQLabelRollNumber::getLoopAddNumber() const {
    if (step_ > 0) return step_;
    if (before_ != after_) return calcLoopAddNumber(before_, after_);
    return step_;
}

void VQLabelRollNumber::setViewLabel(VQLabelBMFont* label) { engine::assignRetained(viewLabel_, label); }

void VQLabelRollNumber::onEnter() {
    engine::TextLabel::onEnter();
    if (viewLabel_) return;  // made on the first entry only
    const float designScale = engine::Director::shared().windowSize().width / 640.0f;
    VQLabelBMFont* label = VQLabelBMFont::create("HIT", kFontFile, designScale * getFontSize());
    if (!label) return;
    label->setString(getString());
    const engine::Size& size = getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    setViewLabel(label);
    addChild(label);
    // Cleared last: the child has already taken this text and been centred on the size read while
    // it was set.
    setString("");
}

void VQLabelRollNumber::actionRoll() {
    if (step_ == 0) step_ = calcLoopAddNumber(before_, after_);
    scheduleUpdate();
}

void VQLabelRollNumber::update(float) {
    engine::RetainGuard keep(this);  // the delegate may take the label off the stage
    switch (rollType_) {
        case ROLL_UP_INT:
        case ROLL_UP_DECIMAL:
        case ROLL_DOWN_INT:
        case ROLL_DOWN_DECIMAL: {
            // The step is negative when counting down, so only its size is used and the direction
            // comes from comparing now_ with after_. With size 5 and 5.003 left, the limit of
            // 5.005 lands on the end in this frame.
            const float size = std::fabs(step_);
            // The slack keeps float drift from adding a frame to a one-second roll.
            if (size == 0 || std::fabs(after_ - now_) <= size * 1.001f)
                now_ = after_;
            else
                now_ += now_ < after_ ? size : -size;
            break;
        }
        default:
            now_ = after_;  // an unknown type has nothing to roll
            break;
    }
    if (now_ == after_) {
        // Unscheduled before the delegate is told, so a roll it starts from the callback stays
        // scheduled.
        unscheduleUpdate();
        if (delegate_) delegate_->onRollFinish(this);
    }
    drawNumber();
}

void VQLabelRollNumber::drawNumber() {
    const char* format = nullptr;
    switch (rollType_) {
        case ROLL_UP_INT:
        case ROLL_DOWN_INT: format = "%.0f"; break;
        case ROLL_UP_DECIMAL:
        case ROLL_DOWN_DECIMAL: format = "%.1f"; break;
        default: return;
    }
    if (!viewLabel_) return;
    char number[64];
    std::snprintf(number, sizeof number, format, static_cast<double>(now_));
    viewLabel_->setString(prefix_ + number + suffix_);
}

void VQLabelRollNumber::updateEnd() {
    // A running update() stays scheduled; its next frame finds the end reached, unschedules and
    // tells the delegate.
    now_ = after_;
    drawNumber();
}
