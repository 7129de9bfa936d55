#pragma once

#include <string>

#include "engine/text/BitmapFontLabel.h"

// A bitmap-font label sized in design points: scale = content scale x size / 32.
class VQLabelBMFont : public engine::BitmapFontLabel {
public:
    // Automatic width, left aligned. Null when the font file is missing or does not parse.
    // A size below 1 keeps the font's own size.
    static VQLabelBMFont* create(const std::string& text, const std::string& fontFile, float size);

    void setFontSize(float size);
};
