#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {
class Button;
class RgbaNode;
class Node;
class TableView;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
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

    // The menu tables' row: a colour layer (background tag) under a centred grey
    // "Helvetica-Bold" 32 title with a black stroke (text tag), both of the cell's size.
    static engine::TableViewCell* createTitleCell(const engine::Size& size, const std::string& text,
                                                  const engine::Rgba8& background);
    // A reused row gets the new title and background opacity.
    static void refillTitleCell(engine::TableViewCell* cell, const std::string& text, uint8_t opacity);
    // A vertical table filled from the top, added to the parent and loaded; null when it
    // cannot be made.
    static engine::TableView* addTopDownTable(engine::Node* parent, engine::TableViewDataSource* source,
                                              engine::TableViewDelegate* delegate, const engine::Size& size,
                                              const engine::Vec2& position);
    static constexpr int TAG_CELL_BACKGROUND = 111;
    static constexpr int TAG_CELL_TEXT = 222;
};
