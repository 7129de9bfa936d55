/*
 * Extends the plain colour layer with a second colour, a direction and an alpha for each end. The
 * start colour is handed to the base initialiser, the rest goes into fields here, and colorAt
 * blends between the two ends.
 */
#include "engine/node/GradientLayer.h"

#include <algorithm>

#include "engine/director/Director.h"

namespace engine {

GradientLayer* GradientLayer::create(const Rgba8& start, const Rgba8& end) {
    return create(start, end, Vec2(0, -1));
}

GradientLayer* GradientLayer::create(const Rgba8& start, const Rgba8& end, const Vec2& direction) {
    auto* layer = new GradientLayer();
    if (!layer->initWithColors(start, end, direction)) {
        layer->release();
        return nullptr;
    }
    return autoreleased(layer);
}

bool GradientLayer::initWithColors(const Rgba8& start, const Rgba8& end, const Vec2& direction) {
    const Size window = Director::shared().windowSize();
    // The start alpha goes to startOpacity_, not into the layer's own opacity, which begins at
    // 255.
    if (!initWithColor(Rgba8{start.r, start.g, start.b, 255}, window.width, window.height)) return false;
    startOpacity_ = start.a;
    endColor_ = Rgb8{end.r, end.g, end.b};
    endOpacity_ = end.a;
    direction_ = direction;
    return true;
}

Rgba8 GradientLayer::colorAt(float fraction) const {
    const float f = std::min(1.0f, std::max(0.0f, fraction));
    // b - a is computed as int, so a falling channel works: 200 to 100 at 0.5 gives 150. Fractions
    // are cut: 0 to 255 at 0.5 gives 127.
    auto mix = [f](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * f); };
    const Rgb8& s = getStartColor();
    return Rgba8{mix(s.r, endColor_.r), mix(s.g, endColor_.g), mix(s.b, endColor_.b), mix(startOpacity_, endOpacity_)};
}

}  // namespace engine
