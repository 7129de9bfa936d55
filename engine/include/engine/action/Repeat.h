#pragma once

#include "engine/action/Action.h"

namespace engine {

// Runs an action a number of times in a row; each round restarts it from the node's
// values at that moment (so a repeated move by keeps going). Leftover time carries into
// the next round, and every round ends with update(1).
class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat() = default;
    ~Repeat() override;
    bool init(FiniteTimeAction* action, unsigned times);

    FiniteTimeAction* innerAction() const { return inner_; }
    unsigned times() const { return times_; }
    unsigned roundsDone() const { return round_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::string kind() const override { return "Repeat"; }
    std::string journalValue() const override;

private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned times_ = 0;
    unsigned round_ = 0;
    bool innerRunning_ = false;
};

}  // namespace engine
