#pragma once

#include "engine/action/Action.h"

namespace engine {

// Repeats an action forever: it never finishes and never counts as done. Each round
// restarts the action from the node's values at that moment; leftover time carries into
// the next round. An action of duration 0 runs one round per pass.
class Loop : public Action {
public:
    static Loop* create(IntervalAction* action);
    Loop() = default;
    ~Loop() override;
    bool init(IntervalAction* action);

    IntervalAction* innerAction() const { return inner_; }
    unsigned roundsDone() const { return rounds_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    std::string kind() const override { return "Loop"; }
    std::string journalValue() const override;

private:
    void restart(Node* node);

    IntervalAction* inner_ = nullptr;  // retained
    unsigned rounds_ = 0;
};

}  // namespace engine
