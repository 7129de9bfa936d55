#pragma once

#include "engine/action/Action.h"

namespace engine {

// Waits; a step of a sequence that holds the next step back.
class Delay : public IntervalAction {
public:
    static Delay* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    void update(float) override {}
    Delay* reverse() const override { return create(duration()); }
    std::string kind() const override { return "Delay"; }
};

}  // namespace engine
