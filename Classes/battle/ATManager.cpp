#include "battle/ATManager.h"

#include <cmath>

const float ATManager::AGILITY_SYSTEM = 50.0f;

float ATManager::calculateATProgressSpeed(float agility) {
    float a = std::fabs(150.0f - agility);
    if (a <= 0.0f) a = 0.1f;
    return a * 0.0005f;
}

float ATManager::calculateProgressWait(float time, float step) {
    if (time <= 0.0f) return 0.0f;
    return std::floor(time / step);
}
