/*
 * Scales a node on each axis separately, to given values or by factors. Both forms are turned into
 * linear deltas at the start, so update doesn't need to tell them apart.
 */
#include "engine/action/Scale.h"

#include "engine/action/ActionText.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"

namespace engine {

Scale* Scale::createTo(float duration, float scaleX, float scaleY) {
    return createWith<Scale>(duration, scaleX, scaleY, false);
}

Scale* Scale::createBy(float duration, float factorX, float factorY) {
    return createWith<Scale>(duration, factorX, factorY, true);
}

bool Scale::init(float duration, float x, float y, bool relative) {
    if (!initWithDuration(duration)) return false;
    x_ = x;
    y_ = y;
    relative_ = relative;
    return true;
}

void Scale::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // A factor applies to the scale found at the start: from 2 by 3 the end is 6 and the delta 4,
    // so the scale half way is 4.
    const float endX = relative_ ? startX_ * x_ : x_;
    const float endY = relative_ ? startY_ * y_ : y_;
    deltaX_ = endX - startX_;
    deltaY_ = endY - startY_;
}

void Scale::update(float t) {
    Node* node = target();
    if (!node) return;
    node->setScaleX(startX_ + deltaX_ * t);
    node->setScaleY(startY_ + deltaY_ * t);
}

Scale* Scale::reverse() const {
    if (!relative_) return nullptr;
    // The way back uses 1 / factor, so 4 becomes 0.25. Scaling by 0 loses the old size and can't
    // be undone by a factor.
    if (x_ == 0 || y_ == 0) {
        Log::error(Log::engineTag(), "scale by 0 has no reverse");
        return nullptr;
    }
    return createBy(duration(), 1 / x_, 1 / y_);
}

std::string Scale::kind() const {
    return relative_ ? "ScaleBy" : "ScaleTo";
}

std::string Scale::journalValue() const {
    if (x_ == y_) return actionText::number(x_);
    return actionText::number(x_) + "," + actionText::number(y_);
}

}  // namespace engine
