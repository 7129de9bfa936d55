#pragma once

#include "engine/action/Action.h"

namespace engine {

// Scales the node on both axes, to given factors or by multiplying its own.
// Negative factors mirror, as they do on the node.
class Scale : public IntervalAction {
public:
    static Scale* createTo(float duration, float scale) { return createTo(duration, scale, scale); }
    static Scale* createTo(float duration, float scaleX, float scaleY);
    static Scale* createBy(float duration, float factor) { return createBy(duration, factor, factor); }
    static Scale* createBy(float duration, float factorX, float factorY);
    bool init(float duration, float x, float y, bool relative);

    bool isRelative() const { return relative_; }
    float x() const { return x_; }
    float y() const { return y_; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // A scale by reverses to the inverse factors; a scale to has no reverse.
    Scale* reverse() const override;
    std::string kind() const override;
    std::string journalValue() const override;

private:
    float x_ = 1, y_ = 1;
    bool relative_ = false;
    float startX_ = 1, startY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

}  // namespace engine
