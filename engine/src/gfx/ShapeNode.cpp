/*
 * Collects polygons, dots and segments in one list, and at draw time reports their number and
 * common bounding box to the recorder. All three share one record type, told apart by kind.
 */
#include "engine/gfx/ShapeNode.h"

#include <algorithm>

#include "engine/node/DrawRecorder.h"

namespace engine {

ShapeNode* ShapeNode::create() { return createWith<ShapeNode>(); }

void ShapeNode::drawPolygon(const std::vector<Vec2>& corners, const RgbaF& fill, float borderWidth,
                            const RgbaF& borderColor) {
    // Fewer than three corners enclose no area, so the call adds nothing.
    if (corners.size() < 3) return;
    shapes_.push_back({Kind::POLYGON, corners, fill, borderWidth, borderColor, 0});
}

void ShapeNode::drawDot(const Vec2& centre, float radius, const RgbaF& color) {
    shapes_.push_back({Kind::DOT, {centre}, color, 0, RgbaF(), radius});
}

void ShapeNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const RgbaF& color) {
    shapes_.push_back({Kind::SEGMENT, {from, to}, color, 0, RgbaF(), radius});
}

Rect ShapeNode::bounds() const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Shape& s : shapes_) {
        // Polygons grow by their border width, the others by their radius: a dot at (10, 10) with
        // radius 3 gives (7, 7, 6, 6).
        float pad = s.kind == Kind::POLYGON ? s.borderWidth : s.radius;
        for (const Vec2& p : s.points) {
            // The first point seeds the box; starting from the zeros would stretch it to the
            // origin. With no points the result is an empty Rect.
            if (!any) {
                minX = p.x - pad, maxX = p.x + pad, minY = p.y - pad, maxY = p.y + pad;
                any = true;
            }
            minX = std::min(minX, p.x - pad);
            maxX = std::max(maxX, p.x + pad);
            minY = std::min(minY, p.y - pad);
            maxY = std::max(maxY, p.y + pad);
        }
    }
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
}

void ShapeNode::draw(DrawRecorder* recorder, const AffineTransform& toWorld) {
    recorder->add(this, "shapes " + std::to_string(shapes_.size()) + " " + toString(bounds()), toWorld);
}

}  // namespace engine
