#pragma once

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves the node along a cubic Bezier curve whose control points and end point are
// offsets from where the node starts.
class Bezier : public IntervalAction {
public:
    static Bezier* createBy(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);
    bool init(float duration, const Vec2& control1, const Vec2& control2, const Vec2& end);

    const Vec2& control1() const { return control1_; }
    const Vec2& control2() const { return control2_; }
    const Vec2& end() const { return end_; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The same curve travelled from its end back to its start.
    Bezier* reverse() const override;
    std::string kind() const override { return "BezierBy"; }
    std::string journalValue() const override;

private:
    Vec2 control1_;
    Vec2 control2_;
    Vec2 end_;
    Vec2 start_;
};

}  // namespace engine
