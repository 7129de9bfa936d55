#pragma once

#include "engine/action/Action.h"
#include "engine/core/Color.h"

namespace engine {

class RgbaNode;

// Changes a colour node's colour, to a colour or by signed per-channel deltas (each
// channel kept within 0-255). Nodes without colour are left alone (logged).
class Tint : public IntervalAction {
public:
    static Tint* createTo(float duration, const Rgb8& color);
    static Tint* createBy(float duration, int deltaRed, int deltaGreen, int deltaBlue);
    bool init(float duration, int red, int green, int blue, bool relative);

    bool isRelative() const { return relative_; }
    // The colour of a tint to, the deltas of a tint by.
    int red() const { return value_[0]; }
    int green() const { return value_[1]; }
    int blue() const { return value_[2]; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // A tint by reverses to the opposite deltas; a tint to has no reverse.
    Tint* reverse() const override;
    std::string kind() const override;
    std::string journalValue() const override;

private:
    int value_[3] = {255, 255, 255};
    bool relative_ = false;
    float from_[3] = {0, 0, 0};
    float delta_[3] = {0, 0, 0};
    RgbaNode* node_ = nullptr;  // the target, when it has colour
};

}  // namespace engine
