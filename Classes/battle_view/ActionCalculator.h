#pragma once

#include "engine/core/Geometry.h"

// The geometry the motions and effects share. No state.
class ActionCalculator {
public:
    // to - from.
    static engine::Vec2 differenceTwoPoints(const engine::Vec2& from, const engine::Vec2& to);
    // to - from, lengthened by the offset in the direction of travel on each axis: from +
    // the answer is the approach point (a negative offset stops short of to).
    static engine::Vec2 differenceTwoPoints(const engine::Vec2& from, const engine::Vec2& to,
                                            const engine::Vec2& offset);
    static float distanceBetweenTwoPoints(const engine::Vec2& a, const engine::Vec2& b);
    // Radians between a and b taken as vectors.
    static float angleBetweenTwoPoints(const engine::Vec2& a, const engine::Vec2& b);
    // Seconds: one visible width takes one second.
    static float durationOfCharacterDashByDistance(float distance);
    static float durationOfCharacterJumpByDistance(float distance);
};
