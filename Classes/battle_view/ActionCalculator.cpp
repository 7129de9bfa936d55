/*
 * Stateless helpers for points, angles and travel times; dash and jump share one speed, which
 * follows the visible width.
 */
#include "battle_view/ActionCalculator.h"

#include <cmath>

#include "app/framework/VQScene.h"

using engine::Vec2;

Vec2 ActionCalculator::differenceTwoPoints(const Vec2& from, const Vec2& to) { return to - from; }

Vec2 ActionCalculator::differenceTwoPoints(const Vec2& from, const Vec2& to, const Vec2& offset) {
    Vec2 d = to - from;
    // The sign follows the travel: from x 300 to x 100 with offset -100, -200 becomes -100 and the
    // approach ends at x 200. Equal coordinates add the offset as it is.
    d.x += from.x > to.x ? -offset.x : offset.x;
    d.y += from.y > to.y ? -offset.y : offset.y;
    return d;
}

float ActionCalculator::distanceBetweenTwoPoints(const Vec2& a, const Vec2& b) { return a.distance(b); }

float ActionCalculator::angleBetweenTwoPoints(const Vec2& a, const Vec2& b) { return engine::angleBetween(a, b); }

float ActionCalculator::durationOfCharacterDashByDistance(float distance) {
    return durationOfCharacterJumpByDistance(distance);
}

float ActionCalculator::durationOfCharacterJumpByDistance(float distance) {
    const float width = VQScene::getVisibleSize().width;
    // Avoids dividing by a zero width.
    if (width <= 0) return 0;
    return std::fabs(distance) / width;
}
