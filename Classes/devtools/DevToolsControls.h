#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {
class Button;
class RgbaNode;
}

// The title-only control buttons of the developer screens.
class DevToolsControls {
public:
    // Scales the 640-wide design size by the design width.
    static float designScale();
    // "Helvetica-Bold" at the given (unscaled) size, anchored at the bottom centre, no zoom.
    static engine::Button* createTitleButton(const std::string& title, float fontSize,
                                             const engine::Rgb8& highlighted, const engine::Vec2& position);
    // A bitmap-font label of the HUD font; a plain text label where the font is not installed.
    static engine::RgbaNode* createBitmapLabel(const std::string& text, float size);
};
