#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/gfx/Sprite.h"
#include "engine/text/TextAlignment.h"

namespace engine {

// A system-font text drawn into its own texture. Any font name is accepted; a ".ttf"
// file that does not resolve falls back quietly to the system font. The content size
// comes from FontMetrics: a dimensions box replaces the width, and the height when its
// height is above 0. UTF-8 passes through unchanged.
class TextLabel : public Sprite {
public:
    static TextLabel* create();
    static TextLabel* create(const std::string& text, const std::string& font, float size);
    static TextLabel* create(const std::string& text, const std::string& font, float size, const Size& dimensions,
                             TextHAlignment hAlignment, TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& font, float size, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment);

    // --- Queries
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return font_; }
    // True when the font names a ".ttf" file that does not resolve.
    bool usesFallbackFont() const { return fallback_; }
    float getFontSize() const { return size_; }
    const Size& getDimensions() const { return dimensions_; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    const Rgb8& getFontFillColor() const { return fill_; }
    bool isStrokeEnabled() const { return stroke_; }
    const Rgb8& getStrokeColor() const { return strokeColor_; }
    float getStrokeSize() const { return strokeSize_; }

    // --- Commands; each that changes the measure makes a new texture
    void setString(const std::string& text);
    void setFontName(const std::string& font);
    void setFontSize(float size);
    void setDimensions(const Size& dimensions);
    void setHorizontalAlignment(TextHAlignment alignment) { hAlign_ = alignment; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlign_ = alignment; }
    void setFontFillColor(const Rgb8& color) { fill_ = color; }
    void enableStroke(const Rgb8& color, float size);
    void disableStroke() { stroke_ = false; }

    void draw(DrawRecorder* recorder, const AffineTransform& toWorld) override;

private:
    void relayout();

    std::string text_;
    std::string font_;
    bool fallback_ = false;
    float size_ = 0;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Rgb8 fill_ = colors::white;
    bool stroke_ = false;
    Rgb8 strokeColor_ = colors::black;
    float strokeSize_ = 0;
};

}  // namespace engine
