#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

// Runs its steps one after another. Time left over when a step finishes carries into the
// next, so one pass may finish several steps; every step gets update(1) before the next
// starts, and each starts (capturing its start values) when the one before it finishes.
// The first step starts with the sequence.
class Sequence : public IntervalAction {
public:
    // Null (logged) when a step is null.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> steps);
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    Sequence() = default;
    ~Sequence() override;
    bool init(const std::vector<FiniteTimeAction*>& steps);

    size_t count() const { return steps_.size(); }
    FiniteTimeAction* stepAt(size_t index) const { return steps_[index]; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The reversed steps in reverse order; null when a step has no reverse.
    Sequence* reverse() const override;
    std::string kind() const override { return "Sequence"; }

private:
    void startCurrent(Node* node);

    std::vector<FiniteTimeAction*> steps_;  // retained
    std::vector<float> ends_;               // end of each step, seconds from the start
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
