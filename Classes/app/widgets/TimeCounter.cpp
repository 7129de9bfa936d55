/*
 * Subtracts the frame time from a started countdown; updates after the finish land on the finish
 * mark again.
 */
#include "app/widgets/TimeCounter.h"

TimeCounter* TimeCounter::create() { return engine::createWith<TimeCounter>(); }

void TimeCounter::start(float limit, float now) {
    // Written as a negation so that a NaN limit is refused too.
    if (!(limit > 0) || now == TIME_INVALID) return;
    limit_ = limit;
    now_ = now;
}

void TimeCounter::update(float dt) {
    if (!isEnabled()) return;
    now_ -= dt;
    if (now_ < 0) now_ = TIME_FINISH;
}
