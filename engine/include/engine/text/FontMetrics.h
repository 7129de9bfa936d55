#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

// The size a system-font text takes. Headless there is no shaping: the default is
// width = 0.6 x size x the longest line in code points, height = 1.25 x size x lines
// (an empty text has no line and measures 0 x 0).
// Tests may install their own measure; the test reset restores the default.
class FontMetrics {
public:
    using Measure = std::function<Size(const std::string& text, const std::string& font, float size)>;

    static Size measure(const std::string& text, const std::string& font, float size);
    static Size defaultMeasure(const std::string& text, const std::string& font, float size);
    // An empty function restores the default.
    static void setMeasure(Measure measure);

    static void resetForTests();
};

}  // namespace engine
