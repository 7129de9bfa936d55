#pragma once

#include "engine/core/Geometry.h"

// One character's icon on the active-time bar, as the action director moves it.
class BattleATIconViews {
public:
    virtual ~BattleATIconViews() = default;
    virtual engine::Vec2 getPosition() const = 0;
    // Moves the icon to the point of the bar; force skips the bar's own limits.
    virtual void setPositionOnBar(const engine::Vec2& point, bool force) = 0;
};
