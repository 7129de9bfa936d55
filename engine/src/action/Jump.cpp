/*
 * Carries a node along a straight line while adding equal parabolic hops to its height. Both the
 * absolute and the relative form become a start and a delta when the action starts, so update has
 * just one formula.
 */
#include "engine/action/Jump.h"

#include <cmath>

#include "engine/node/Node.h"
#include "engine/platform/Log.h"

namespace engine {

Jump* Jump::createTo(float duration, const Vec2& position, float height, int jumps) {
    return createWith<Jump>(duration, position, height, jumps, false);
}

Jump* Jump::createBy(float duration, const Vec2& delta, float height, int jumps) {
    return createWith<Jump>(duration, delta, height, jumps, true);
}

bool Jump::init(float duration, const Vec2& value, float height, int jumps, bool relative) {
    if (jumps < 1) {
        Log::error(Log::engineTag(), "jump refused: needs at least one jump");
        return false;
    }
    if (!initWithDuration(duration)) return false;
    value_ = value;
    height_ = height;
    jumps_ = jumps;
    relative_ = relative;
    return true;
}

void Jump::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = relative_ ? value_ : value_ - start_;
}

void Jump::update(float t) {
    Node* node = target();
    if (!node) return;
    const float cycles = t * static_cast<float>(jumps_);
    // f is the progress within the current hop. With 2 jumps, t = 0.25 gives f = 0.5 and a rise of
    // the full height_; at t = 0.5 and t = 1 it is 0, so the node is back on the line.
    const float f = cycles - std::floor(cycles);
    Vec2 position = start_ + delta_ * t;
    position.y += 4 * height_ * f * (1 - f);
    node->setPosition(position);
}

Jump* Jump::reverse() const {
    if (!relative_) return nullptr;
    // Only the offset is negated; the height keeps its sign, so the hops still rise the same way.
    return createBy(duration(), value_ * -1, height_, jumps_);
}

std::string Jump::kind() const {
    return relative_ ? "JumpBy" : "JumpTo";
}

std::string Jump::journalValue() const {
    return toString(value_);
}

}  // namespace engine
