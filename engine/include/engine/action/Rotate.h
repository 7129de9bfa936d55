#pragma once

#include "engine/action/Action.h"

namespace engine {

// Turns the node, in degrees (positive clockwise). A rotate to takes the short way: the
// start angle is brought into (-360, 360) and the turn is shortened by a full circle
// once when it exceeds half a circle, so "to 720" repeated turns one circle per cycle.
class Rotate : public IntervalAction {
public:
    static Rotate* createTo(float duration, float degrees);
    static Rotate* createBy(float duration, float degrees);
    bool init(float duration, float degrees, bool relative);

    bool isRelative() const { return relative_; }
    float degrees() const { return degrees_; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // A rotate by reverses to the opposite turn; a rotate to has no reverse.
    Rotate* reverse() const override;
    std::string kind() const override;
    std::string journalValue() const override;

private:
    float degrees_ = 0;
    bool relative_ = true;
    float start_ = 0;
    float turn_ = 0;
};

}  // namespace engine
