/*
 * Keeps a finger's id with its start, previous and current points, from which handlers read
 * movement.
 */
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/RefObject.h"

namespace engine {

// One finger, in design coordinates (y up).
class Touch : public RefObject {
public:
    static Touch* create(int id, const Vec2& start);

    int id() const { return id_; }
    const Vec2& location() const { return location_; }
    const Vec2& previousLocation() const { return previous_; }
    const Vec2& startLocation() const { return start_; }
    // Measured from the previous point, not the start: (10, 20) to (13, 18) gives (3, -2), right
    // and down.
    Vec2 delta() const { return location_ - previous_; }

    void moveTo(const Vec2& location);

private:
    int id_ = 0;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

}  // namespace engine
