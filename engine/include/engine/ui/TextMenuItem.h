#pragma once

#include <string>

#include "engine/ui/LabelMenuItem.h"

namespace engine {

class TextLabel;

// A label menu item whose label is a TextLabel of a font name and size. The font
// setters do nothing once the label has been replaced by another kind.
class TextMenuItem : public LabelMenuItem {
public:
    static TextMenuItem* create(const std::string& text, const std::string& fontName, float fontSize,
                                MenuCallback callback = {});

    TextLabel* getTextLabel() const;
    const std::string& getFontName() const;
    float getFontSize() const;
    void setFontName(const std::string& name);
    void setFontSize(float size);
};

}  // namespace engine
