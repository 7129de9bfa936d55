#pragma once

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves the node along `jumps` equal arcs of the given height, to a point or by an
// offset: position = start + delta * t + (0, 4 * height * f * (1 - f)), f = frac(t * jumps).
class Jump : public IntervalAction {
public:
    static Jump* createTo(float duration, const Vec2& position, float height, int jumps);
    static Jump* createBy(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& value, float height, int jumps, bool relative);

    bool isRelative() const { return relative_; }
    const Vec2& value() const { return value_; }
    float height() const { return height_; }
    int jumps() const { return jumps_; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // A jump by reverses to the opposite offset; a jump to has no reverse.
    Jump* reverse() const override;
    std::string kind() const override;
    std::string journalValue() const override;

private:
    Vec2 value_;
    float height_ = 0;
    int jumps_ = 1;
    bool relative_ = true;
    Vec2 start_;
    Vec2 delta_;
};

}  // namespace engine
