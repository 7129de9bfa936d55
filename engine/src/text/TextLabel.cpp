/*
 * Keeps a text sprite whose size follows its string, font, font size and optional fixed
 * dimensions. A change to one of these ends in relayout, which measures the text and swaps in a
 * blank texture of matching pixel size. Drawing does not touch that texture: it hands the recorder
 * an entry with the text, transform and displayed opacity.
 */
#include "engine/text/TextLabel.h"

#include <cmath>

#include "engine/node/DrawRecorder.h"
#include "engine/platform/Files.h"
#include "engine/testing/Journal.h"
#include "engine/text/FontMetrics.h"

namespace engine {

namespace {
bool endsWith(const std::string& s, const char* suffix) {
    std::string t(suffix);
    // The length test comes first because the unsigned subtraction would wrap for a string shorter
    // than the suffix.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
}  // namespace

TextLabel* TextLabel::create() { return createWith<TextLabel>(); }

TextLabel* TextLabel::create(const std::string& text, const std::string& font, float size) {
    return create(text, font, size, Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
}

TextLabel* TextLabel::create(const std::string& text, const std::string& font, float size, const Size& dimensions,
                             TextHAlignment hAlignment, TextVAlignment vAlignment) {
    TextLabel* label = new TextLabel();
    if (!label->initWithString(text, font, size, dimensions, hAlignment, vAlignment)) {
        label->release();
        return nullptr;
    }
    return autoreleased(label);
}

bool TextLabel::init() { return initWithString("", "Helvetica", 12, Size(), TextHAlignment::LEFT, TextVAlignment::TOP); }

bool TextLabel::initWithString(const std::string& text, const std::string& font, float size, const Size& dimensions,
                               TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Sprite::init()) return false;
    text_ = text;
    size_ = size < 0 ? 0 : size;
    dimensions_ = dimensions;
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    // Goes last because it runs the first layout, which reads the text, size and dimensions stored
    // above.
    setFontName(font);
    if (Journal::shared().enabled())
        Journal::shared().record("label", "create",
                                 {{"text", text_}, {"font", font_}, {"size", std::to_string(size_)}});
    return true;
}

void TextLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (Journal::shared().enabled()) Journal::shared().record("label", "setString", {{"text", text_}});
    relayout();
}

void TextLabel::setFontName(const std::string& font) {
    font_ = font;
    // Marks a .ttf name whose file does not exist. The suffix test is case-sensitive, and a name
    // without it, such as Helvetica, is not looked up.
    fallback_ = endsWith(font, ".ttf") && !Files::shared().exists(font);
    relayout();
}

void TextLabel::setFontSize(float size) {
    size_ = size < 0 ? 0 : size;
    relayout();
}

void TextLabel::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    relayout();
}

void TextLabel::enableStroke(const Rgb8& color, float size) {
    stroke_ = true;
    strokeColor_ = color;
    strokeSize_ = size;
}

void TextLabel::relayout() {
    Size measured = FontMetrics::measure(text_, font_, size_);
    // A positive dimension replaces the measured one, each axis on its own; zero or less keeps the
    // measurement.
    if (dimensions_.width > 0) measured.width = dimensions_.width;
    if (dimensions_.height > 0) measured.height = dimensions_.height;
    float scale = Texture::contentScale();
    // Rounds up so that a fraction of a pixel still gets a whole one: 10.2 by 12.5 at scale 2
    // needs 21 by 25 pixels, while the sprite rectangle stays 10.2 by 12.5.
    Texture* texture = Texture::createBlank(int(std::ceil(measured.width * scale)), int(std::ceil(measured.height * scale)));
    replaceTexture(texture, Rect(Vec2(), measured));
}

void TextLabel::draw(DrawRecorder* recorder, const AffineTransform& toWorld) {
    recorder->add(this, "label " + text_, toWorld, getDisplayedOpacity());
}

}  // namespace engine
