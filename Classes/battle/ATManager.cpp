/*
 * Turns frame time into whole wait steps and keeps their running total. updateAT() must set the
 * progress speed first, then the elapsed active time, since updateTotalProgressWait() reads that
 * time together with the carry from the frame before.
 */
#include "battle/ATManager.h"

#include <cmath>
#include <limits>

namespace {
const float kProgressSpeed = 2.0f;
}  // namespace

const float ATManager::AGILITY_SYSTEM = 50.0f;

ATManager* ATManager::create() { return engine::createWith<ATManager>(); }

bool ATManager::init() {
    setupForStart();
    return true;
}

void ATManager::setupForStart() {
    progressMode_ = AT_MODE_PLAY;
    totalProgressWait_ = 0.0;
    carryOverAT_ = 0.0f;
    currentProgressWait_ = 0.0f;
}

void ATManager::updateAT(float dt) {
    updateProgressSpeed();
    elapsedAT_ = dt * progressSpeed_;
    // Only infinity exceeds the largest float; as 0 it cannot spoil the carry and the total.
    if (elapsedAT_ > std::numeric_limits<float>::max()) elapsedAT_ = 0.0f;
    updateTotalProgressWait();
}

void ATManager::updateProgressSpeed() { progressSpeed_ = kProgressSpeed; }

void ATManager::updateTotalProgressWait() {
    float step = calculateATProgressSpeed(AGILITY_SYSTEM);
    float time = elapsedAT_ + carryOverAT_;
    float steps = calculateProgressWait(time, step);
    setTotalProgressWait(totalProgressWait_ + static_cast<double>(steps));
    // With dt 0.03 and 0.02 carried, 0.06 + 0.02 = 0.08 holds one step of 0.05 and leaves 0.03.
    carryOverAT_ = time - steps * step;
    currentProgressWait_ = steps;
}

void ATManager::setTotalProgressWait(double wait) {
    if (wait < 0.0) {
        totalProgressWait_ = 0.0;
    } else if (wait > std::numeric_limits<double>::max()) {
        totalProgressWait_ = -999.0;
    } else {
        totalProgressWait_ = wait;
    }
}

void ATManager::inAction() {
    savedMode_ = progressMode_;
    progressMode_ = AT_MODE_STOP;
}

float ATManager::calculateATProgressSpeed(float agility) {
    float a = std::fabs(150.0f - agility);
    if (a <= 0.0f) a = 0.1f;
    return a * 0.0005f;
}

float ATManager::calculateProgressWait(float time, float step) {
    if (time <= 0.0f) return 0.0f;
    return std::floor(time / step);
}

float ATManager::convertToPositionOnATBar(float wait) {
    if (wait <= 100.0f) wait = 100.0f;
    // Both slopes meet at 200, giving 120. A wait of 150 gives 120 + 50 x 4.7 = 355.
    if (wait <= 200.0f) return 120.0f + (200.0f - wait) * 4.7f;
    return (1000.0f - wait) * 0.15f;
}
