#pragma once

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves the node in a straight line, to a point or by an offset from where it starts.
class Move : public IntervalAction {
public:
    static Move* createTo(float duration, const Vec2& position);
    static Move* createBy(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& value, bool relative);

    bool isRelative() const { return relative_; }
    // The end point of a move to, the offset of a move by.
    const Vec2& value() const { return value_; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // A move by reverses to the opposite offset; a move to has no reverse.
    Move* reverse() const override;
    std::string kind() const override;
    std::string journalValue() const override;

private:
    Vec2 value_;
    bool relative_ = true;
    Vec2 start_;
    Vec2 delta_;
};

}  // namespace engine
