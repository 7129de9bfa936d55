/*
 * Turns a node by an angle or to an angle, in degrees. The start angle and the turn are fixed when
 * the action starts, and update blends between them.
 */
#include "engine/action/Rotate.h"

#include <cmath>

#include "engine/action/ActionText.h"
#include "engine/node/Node.h"

namespace engine {

Rotate* Rotate::createTo(float duration, float degrees) {
    return createWith<Rotate>(duration, degrees, false);
}

Rotate* Rotate::createBy(float duration, float degrees) {
    return createWith<Rotate>(duration, degrees, true);
}

bool Rotate::init(float duration, float degrees, bool relative) {
    if (!initWithDuration(duration)) return false;
    degrees_ = degrees;
    relative_ = relative;
    return true;
}

void Rotate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
    if (relative_) {
        turn_ = degrees_;
        return;
    }
    // Whole turns are dropped and the sign is kept: 730 becomes 10 and -370 becomes -10.
    start_ = std::fmod(start_, 360.0f);
    turn_ = degrees_ - start_;
    // A turn of more than half a circle is changed by one full turn: from 350 to 10 the difference
    // is -340, which becomes 20.
    if (turn_ > 180) {
        turn_ -= 360;
    } else if (turn_ < -180) {
        turn_ += 360;
    }
}

void Rotate::update(float t) {
    if (Node* node = target()) node->setRotation(start_ + turn_ * t);
}

Rotate* Rotate::reverse() const {
    if (!relative_) return nullptr;
    return createBy(duration(), -degrees_);
}

std::string Rotate::kind() const {
    return relative_ ? "RotateBy" : "RotateTo";
}

std::string Rotate::journalValue() const {
    return actionText::number(degrees_);
}

}  // namespace engine
