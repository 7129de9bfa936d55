#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/RefObject.h"

namespace engine {

// A parsed text-format ".fnt" description. Measures are in the file's pixels.
class BitmapFont : public RefObject {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, advance = 0;
        int page = 0;
    };

    // Null when the text is not a text-format font: no "common" line with a positive
    // lineHeight, or no glyph at all.
    static BitmapFont* parse(const std::string& text, const std::string& path = "");

    const std::string& path() const { return path_; }
    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    // Page picture names as written in the file (relative to the font file's folder).
    const std::vector<std::string>& pages() const { return pages_; }
    const Glyph* glyph(unsigned codepoint) const;
    int kerning(unsigned first, unsigned second) const;
    size_t glyphCount() const { return glyphs_.size(); }

private:
    std::string path_;
    int lineHeight_ = 0;
    int base_ = 0;
    std::vector<std::string> pages_;
    std::unordered_map<unsigned, Glyph> glyphs_;
    std::unordered_map<unsigned long long, int> kernings_;
};

}  // namespace engine
