/*
 * Keeps a limited current value and derives its rate, recomputed on each value update.
 */
#include "app/widgets/Percentage.h"

#include <algorithm>

Percentage* Percentage::create() { return engine::createWith<Percentage>(); }

void Percentage::setupValues(float max, float min, float current) {
    // Reversed limits collapse into an empty range: max 3 with min 5 stores 5 and 5, and the rate
    // becomes 0.
    max_ = std::max(max, min);
    min_ = min;
    updateCurrentValue(current);
}

void Percentage::updateCurrentValue(float value) {
    float current = value - min_;
    if (current > max_) current = max_;
    if (current < min_) current = min_;
    current_ = current;
    updateRate();
}

void Percentage::updateRate() {
    const float range = max_ - min_;
    rate_ = range > 0 ? current_ / range : 0;
}

int Percentage::getPercentValue() const {
    // The cast truncates: 2 of 3 gives 66.
    const int percent = static_cast<int>(rate_ * 100);
    return std::min(100, std::max(0, percent));
}
