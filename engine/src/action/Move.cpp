/*
 * Moves a node in a straight line, to a position or by an offset. Both forms are reduced to a
 * start and a delta, from which update sets the position outright.
 */
#include "engine/action/Move.h"

#include "engine/node/Node.h"

namespace engine {

Move* Move::createTo(float duration, const Vec2& position) {
    return createWith<Move>(duration, position, false);
}

Move* Move::createBy(float duration, const Vec2& delta) {
    return createWith<Move>(duration, delta, true);
}

bool Move::init(float duration, const Vec2& value, bool relative) {
    if (!initWithDuration(duration)) return false;
    value_ = value;
    relative_ = relative;
    return true;
}

void Move::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
    // The delta has to wait for the start, when the node's position is known: a move to (10,0)
    // from (4,0) gets (6,0).
    delta_ = relative_ ? value_ : value_ - start_;
}

void Move::update(float t) {
    if (Node* node = target()) node->setPosition(start_ + delta_ * t);
}

Move* Move::reverse() const {
    if (!relative_) return nullptr;
    return createBy(duration(), value_ * -1);
}

std::string Move::kind() const {
    return relative_ ? "MoveBy" : "MoveTo";
}

std::string Move::journalValue() const {
    return toString(value_);
}

}  // namespace engine
