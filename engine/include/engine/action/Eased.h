#pragma once

#include "engine/action/Action.h"
#include "engine/action/Easing.h"

namespace engine {

// Runs an action along an easing curve instead of evenly; same duration.
class Eased : public IntervalAction {
public:
    static Eased* create(IntervalAction* action, const Easing& easing);
    Eased() : easing_(Easing::linear()) {}
    ~Eased() override;
    bool init(IntervalAction* action, const Easing& easing);

    IntervalAction* innerAction() const { return inner_; }
    const Easing& easing() const { return easing_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The action reversed along the mirrored curve, so it retraces the original exactly;
    // null when the action has no reverse.
    Eased* reverse() const override;
    // The curve ("EaseOut(2)"); the value is the eased action's kind and value.
    std::string kind() const override { return easing_.name(); }
    std::string journalValue() const override;

private:
    IntervalAction* inner_ = nullptr;  // retained
    Easing easing_;
};

}  // namespace engine
