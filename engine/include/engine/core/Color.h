/*
 * Plain colour values and the blend setting for drawing them, copied freely and compared field by
 * field with no tolerance. Colours left unset are opaque white, in 0-255 bytes or in floats where
 * 1 is full.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Rgb8 {
    uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb8& o) const { return !(*this == o); }
};

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba8& o) const { return !(*this == o); }
};

// Channels are not clamped: emitters take end colours above 1.
struct RgbaF {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const RgbaF& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const RgbaF& o) const { return !(*this == o); }
};

enum class BlendFactor { ZERO, ONE, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, DST_COLOR, ONE_MINUS_DST_COLOR, DST_ALPHA };

// The default keeps the source as it is and scales what lies beneath by one minus source alpha,
// which suits premultiplied colours: at alpha 0.25, 0.75 of the destination stays.
struct BlendFunc {
    BlendFactor src = BlendFactor::ONE;
    BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

namespace colors {
// Brace initialisation with default member values needs C++14 or later.
constexpr Rgb8 white{255, 255, 255};
constexpr Rgb8 black{0, 0, 0};
}  // namespace colors

}  // namespace engine
