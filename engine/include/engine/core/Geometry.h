/*
 * Value types for points, sizes and rectangles, with their text forms. A rectangle is stored as an
 * origin and a size, and its edges and centre are worked out from these on each call, so changing
 * either field moves them at once. Everything starts at zero.
 */
#pragma once

#include <string>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    // Exact float comparison, so values reached by different arithmetic may differ in the last
    // bits, and a NaN coordinate is unequal even to itself.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const;
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    // Sizes are not normalised here, so min is the lower edge only while the size is not negative:
    // x 10 with width -4 gives min 10, mid 8 and max 6.
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }
    bool containsPoint(const Vec2& p) const;
    bool intersects(const Rect& o) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// The angle in radians, 0 to pi, between a and b taken as vectors; 0 when either is zero.
float angleBetween(const Vec2& a, const Vec2& b);

// "{x,y}", "{w,h}" and "{{x,y},{w,h}}" as plists and scene files write them; bad text gives zeros.
Vec2 parseVec2(const std::string& text);
// Zeros are also a valid result, so a caller can't tell bad text from "{0,0}".
Size parseSize(const std::string& text);
Rect parseRect(const std::string& text);
// The argument's type picks the overload; a bare {1, 2} fits both Vec2 and Size and won't compile.
std::string toString(const Vec2& v);
std::string toString(const Size& s);
std::string toString(const Rect& r);

}  // namespace engine
