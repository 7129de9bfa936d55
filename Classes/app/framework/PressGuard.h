#pragma once

#include <functional>

// Takes one press of a button and ignores the presses that follow until the guard is
// reopened: a press while a time is held is ignored and, when more than the hold time has
// passed since the accepted press, only clears it. Time comes from the monotonic clock
// (engine::Clock::monotonic) unless another clock is given, so a change of the wall clock
// can neither lock a button nor open it early.
class PressGuard {
public:
    using ClockFn = std::function<double()>;  // seconds, never going back
    static constexpr double kHoldSeconds = 2.0;

    PressGuard();
    explicit PressGuard(ClockFn clock);

    // True when the press is taken; the guard then holds its time.
    bool accept();
    bool isHolding() const { return holding_; }
    void reset() { holding_ = false; }

private:
    ClockFn clock_;
    bool holding_ = false;
    double acceptedAt_ = 0;
};
