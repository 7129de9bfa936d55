/*
 * Gates presses with one flag and the time of the accepted press.
 */
#include "app/framework/PressGuard.h"

#include "engine/sched/Clock.h"

PressGuard::PressGuard() : clock_(&engine::Clock::monotonic) {}

PressGuard::PressGuard(ClockFn clock) : clock_(clock ? std::move(clock) : ClockFn(&engine::Clock::monotonic)) {}

bool PressGuard::accept() {
    const double now = clock_();
    if (holding_) {
        // Accepted at 10.0, a press at 12.5 is still refused but reopens the guard for the next.
        if (now - acceptedAt_ > kHoldSeconds) holding_ = false;
        return false;
    }
    holding_ = true;
    acceptedAt_ = now;
    return true;
}
