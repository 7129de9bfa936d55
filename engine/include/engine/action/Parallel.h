#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"

namespace engine {

// Runs its actions together; it lasts as long as the longest. Each action gets update(1)
// once when its own duration is over and is left alone after that.
class Parallel : public IntervalAction {
public:
    // Null (logged) when an action is null.
    static Parallel* create(std::initializer_list<FiniteTimeAction*> actions);
    static Parallel* create(const std::vector<FiniteTimeAction*>& actions);
    Parallel() = default;
    ~Parallel() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    size_t count() const { return actions_.size(); }
    FiniteTimeAction* actionAt(size_t index) const { return actions_[index]; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Each action reversed and timed to end together, so the whole plays backwards;
    // null when an action has no reverse.
    Parallel* reverse() const override;
    std::string kind() const override { return "Parallel"; }

private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<bool> finished_;
};

}  // namespace engine
