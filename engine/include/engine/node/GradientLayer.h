#pragma once

#include "engine/node/ColorLayer.h"

namespace engine {

// A colour layer shading from a start colour to an end colour along a direction,
// each end with its own opacity. The start colour is the layer's own colour.
class GradientLayer : public ColorLayer {
public:
    // Direction (0, -1) (top to bottom) when none is given.
    static GradientLayer* create(const Rgba8& start, const Rgba8& end);
    static GradientLayer* create(const Rgba8& start, const Rgba8& end, const Vec2& direction);
    bool initWithColors(const Rgba8& start, const Rgba8& end, const Vec2& direction);

    const Rgb8& getStartColor() const { return getColor(); }
    void setStartColor(const Rgb8& color) { setColor(color); }
    const Rgb8& getEndColor() const { return endColor_; }
    void setEndColor(const Rgb8& color) { endColor_ = color; }
    uint8_t getStartOpacity() const { return startOpacity_; }
    void setStartOpacity(uint8_t opacity) { startOpacity_ = opacity; }
    uint8_t getEndOpacity() const { return endOpacity_; }
    void setEndOpacity(uint8_t opacity) { endOpacity_ = opacity; }
    const Vec2& getVector() const { return direction_; }
    void setVector(const Vec2& direction) { direction_ = direction; }

    // The colour and alpha at a fraction (0 start, 1 end) of the way along the direction.
    Rgba8 colorAt(float fraction) const;

private:
    Rgb8 endColor_ = colors::white;
    uint8_t startOpacity_ = 255;
    uint8_t endOpacity_ = 255;
    Vec2 direction_{0, -1};
};

}  // namespace engine
