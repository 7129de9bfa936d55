/*
 * Moves a node along a cubic curve whose points are offsets from where the node stood at the
 * start. Each update is worked out afresh from that saved position, so rounding errors don't add
 * up.
 */
#include "engine/action/Bezier.h"

#include "engine/node/Node.h"

namespace engine {

Bezier* Bezier::createBy(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    return createWith<Bezier>(duration, control1, control2, end);
}

bool Bezier::init(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end) {
    if (!initWithDuration(duration)) return false;
    control1_ = control1;
    control2_ = control2;
    end_ = end;
    return true;
}

void Bezier::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}

void Bezier::update(float t) {
    Node* node = target();
    if (!node) return;
    const float u = 1 - t;
    const float b1 = 3 * u * u * t;
    const float b2 = 3 * u * t * t;
    const float b3 = t * t * t;
    node->setPosition(start_ + control1_ * b1 + control2_ * b2 + end_ * b3);
}

Bezier* Bezier::reverse() const {
    // Seen from the far end, the control points swap and are measured from there: control2 (8,4)
    // with end (10,0) becomes a first control point of (-2,4) and an end of (-10,0).
    return createBy(duration(), control2_ - end_, control1_ - end_, end_ * -1);
}

std::string Bezier::journalValue() const {
    return toString(end_);
}

}  // namespace engine
