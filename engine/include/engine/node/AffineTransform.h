#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y);

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned box around the mapped rectangle.
    Rect apply(const Rect& r) const;
    // this after first: (this * first)(p) == this(first(p)).
    AffineTransform after(const AffineTransform& first) const;
    // Identity when the map is singular (a node scaled to zero).
    AffineTransform inverted() const;

    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

}  // namespace engine
