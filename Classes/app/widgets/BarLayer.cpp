/*
 * Forwards the bar's values to the Percentage that init creates and the destructor releases.
 */
#include "app/widgets/BarLayer.h"

#include "app/widgets/Percentage.h"

BarLayer::~BarLayer() { engine::safeRelease(percentage_); }

bool BarLayer::init() {
    if (!engine::Layer::init()) return false;
    // The forwarding methods use this pointer without a check, so they may be called only after
    // init has returned true; a failed creation makes init return false.
    engine::assignRetained(percentage_, Percentage::create());
    return percentage_ != nullptr;
}

void BarLayer::setupValues(float max, float min, float current) { percentage_->setupValues(max, min, current); }

void BarLayer::updateCurrentValue(float value) { percentage_->updateCurrentValue(value); }

float BarLayer::getMaxValue() const { return percentage_->getMaxValue(); }

float BarLayer::getMinValue() const { return percentage_->getMinValue(); }

float BarLayer::getCurrentValue() const { return percentage_->getCurrentValue(); }

int BarLayer::getPercentValue() const { return percentage_->getPercentValue(); }

void BarLayer::setBarSize(const engine::Size&) {}
