#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Guard.h"
#include "engine/gfx/Texture.h"
#include "engine/node/RgbaNode.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextAlignment.h"

namespace engine {

// A text drawn with the glyphs of a ".fnt" bitmap font. The content size is the font's
// line height times the lines, by the widest line's advances (with kerning), in points.
// A wrap width above 0 breaks lines between words. Anchor (0.5, 0.5).
class BitmapFontLabel : public RgbaNode {
public:
    static constexpr float kNoWrap = -1;

    // Null when the font file is missing or does not parse.
    static BitmapFontLabel* create(const std::string& text, const std::string& fntFile, float width = kNoWrap,
                                   TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2());
    virtual bool initWithString(const std::string& text, const std::string& fntFile, float width,
                                TextHAlignment alignment, const Vec2& imageOffset);

    // --- Queries
    const std::string& getString() const { return text_; }
    const std::string& getFntFile() const { return fntFile_; }
    BitmapFont* getFont() const { return font_.get(); }
    // The page picture; null when it could not be loaded.
    Texture* getTexture() const { return texture_.get(); }
    float getWidth() const { return width_; }
    TextHAlignment getAlignment() const { return alignment_; }
    const Vec2& getImageOffset() const { return imageOffset_; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // The lines as laid out (after hard breaks and wrapping).
    const std::vector<std::string>& lines() const { return lines_; }

    // --- Commands
    void setString(const std::string& text);
    // False (logged; the label keeps its font) when the file is missing or does not parse.
    bool setFntFile(const std::string& fntFile);
    void setWidth(float width);
    void setAlignment(TextHAlignment alignment) { alignment_ = alignment; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void draw(DrawRecorder* recorder, const AffineTransform& toWorld) override;

private:
    bool useFont(const std::string& fntFile);
    void relayout();
    float lineWidth(const std::vector<unsigned>& codepoints) const;  // pixels

    std::string text_;
    std::string fntFile_;
    RefPtr<BitmapFont> font_;
    RefPtr<Texture> texture_;
    float width_ = kNoWrap;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    Vec2 imageOffset_;
    BlendFunc blend_;
    std::vector<std::string> lines_;
};

}  // namespace engine
