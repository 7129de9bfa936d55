#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"
#include "engine/gfx/Texture.h"

namespace engine {

// A rectangle of a texture, as a sprite sheet describes it. Rectangle, offset and
// original size are in points (the sheet's pixels divided by the content scale).
class SpriteFrame : public RefObject {
public:
    // Null without a texture.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& offset() const { return offset_; }
    // The untrimmed size of the picture the frame was cut from.
    const Size& originalSize() const { return originalSize_; }

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
