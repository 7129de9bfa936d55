/*
 * Creates autoreleased touches whose start point stays fixed, while each move shifts the current
 * location into the previous one.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& start) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->start_ = touch->previous_ = touch->location_ = start;
    return autoreleased(touch);
}

void Touch::moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

}  // namespace engine
