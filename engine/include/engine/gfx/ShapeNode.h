#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/node/Node.h"

namespace engine {

// Polygons, dots and segments in node space, kept as a list so that stencil shapes
// can be checked. Nothing is rasterised.
class ShapeNode : public Node {
public:
    enum class Kind { POLYGON, DOT, SEGMENT };
    struct Shape {
        Kind kind;
        std::vector<Vec2> points;  // polygon corners; the dot's centre; the segment's two ends
        RgbaF fill;                // the dot's and the segment's colour too
        float borderWidth = 0;     // polygon only
        RgbaF borderColor;
        float radius = 0;          // dot and segment
    };

    static ShapeNode* create();

    const std::vector<Shape>& shapes() const { return shapes_; }
    // The box around every shape (with radii and borders); zero when empty.
    Rect bounds() const;
    const BlendFunc& getBlendFunc() const { return blend_; }

    void clear() { shapes_.clear(); }
    // Fewer than three corners is ignored.
    void drawPolygon(const std::vector<Vec2>& corners, const RgbaF& fill, float borderWidth, const RgbaF& borderColor);
    void drawDot(const Vec2& centre, float radius, const RgbaF& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const RgbaF& color);
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void draw(DrawRecorder* recorder, const AffineTransform& toWorld) override;

private:
    std::vector<Shape> shapes_;
    BlendFunc blend_;
};

}  // namespace engine
