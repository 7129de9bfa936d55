/*
 * Lays out a text in a bitmap font, wraps it to an optional width, and sizes the node to the
 * result. useFont() fetches the font and its first page picture, and relayout() then rebuilds the
 * lines and the content size; changing the text, font or width runs it again. A font must be in
 * place before any layout, because the measuring code uses font_ unchecked. Glyph metrics are in
 * pixels, while the width and content size are divided by the texture content scale.
 */
#include "engine/text/BitmapFontLabel.h"

#include <algorithm>

#include "engine/gfx/TextureCache.h"
#include "engine/node/DrawRecorder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/Journal.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextLines.h"

namespace engine {

namespace {
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

BitmapFontLabel* BitmapFontLabel::create(const std::string& text, const std::string& fntFile, float width,
                                         TextHAlignment alignment, const Vec2& imageOffset) {
    BitmapFontLabel* label = new BitmapFontLabel();
    if (!label->initWithString(text, fntFile, width, alignment, imageOffset)) {
        label->release();
        return nullptr;
    }
    return autoreleased(label);
}

bool BitmapFontLabel::initWithString(const std::string& text, const std::string& fntFile, float width,
                                     TextHAlignment alignment, const Vec2& imageOffset) {
    if (!RgbaNode::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Has to come before relayout(), and a label whose font cannot be used fails to be created.
    if (!useFont(fntFile)) return false;
    text_ = text;
    width_ = width;
    alignment_ = alignment;
    imageOffset_ = imageOffset;
    relayout();
    if (Journal::shared().enabled())
        Journal::shared().record("label", "createBitmap", {{"text", text_}, {"font", fntFile_}});
    return true;
}

bool BitmapFontLabel::useFont(const std::string& fntFile) {
    BitmapFont* font = FontCache::shared().font(fntFile);
    // Returning before any member changes lets a failed setFntFile() leave the label with its old
    // font, picture and layout.
    if (!font) {
        Log::engine("bitmap label: no usable font " + fntFile);
        return false;
    }
    font_ = font;
    fntFile_ = fntFile;
    // Cleared first so that a font without a page picture does not keep the picture of the font
    // before it.
    texture_ = nullptr;
    if (!font->pages().empty() && !font->pages()[0].empty()) {
        // Page names are relative to the font file's folder, and only page 0 is loaded.
        texture_ = TextureCache::shared().addImage(directoryOf(font->path()) + font->pages()[0]);
        if (!texture_) Log::engine("bitmap label: font " + fntFile + " has no page picture");
    }
    return true;
}

void BitmapFontLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

bool BitmapFontLabel::setFntFile(const std::string& fntFile) {
    if (!useFont(fntFile)) return false;
    if (Journal::shared().enabled()) Journal::shared().record("label", "setFntFile", {{"font", fntFile_}});
    relayout();
    return true;
}

void BitmapFontLabel::setWidth(float width) {
    width_ = width;
    relayout();
}

// Sums the advances plus the kerning between neighbours: advances 10 and 12 with a kerning of -1
// give 21. A codepoint without a glyph adds no advance.
float BitmapFontLabel::lineWidth(const std::vector<unsigned>& cps) const {
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        const BitmapFont::Glyph* g = font_->glyph(cps[i]);
        if (g) w += float(g->advance);
        if (i + 1 < cps.size()) w += float(font_->kerning(cps[i], cps[i + 1]));
    }
    return w;
}

void BitmapFontLabel::relayout() {
    const float scale = Texture::contentScale();
    // Brings the box width into the pixels that lineWidth() measures in: 100 at scale 2 allows 200
    // pixels. A width of 0 or less turns wrapping off, and only the hard line breaks remain.
    const float wrapPixels = width_ > 0 ? width_ * scale : 0;
    lines_.clear();
    for (const std::string& hard : TextLines::split(text_)) {
        if (wrapPixels <= 0) {
            lines_.push_back(hard);
            continue;
        }
        // Greedy: words join the line while it fits; a word wider than the box stands alone.
        std::string line;
        size_t start = 0;
        // The <= lets a line that ends in a space yield one last empty word, which is how that
        // trailing space is carried into the layout.
        while (start <= hard.size()) {
            size_t space = hard.find(' ', start);
            std::string word = hard.substr(start, space == std::string::npos ? std::string::npos : space - start);
            std::string candidate = line.empty() ? word : line + " " + word;
            // The candidate is measured whole, so the space and the kerning around it count. If
            // "aa bb" fits and "aa bb cc" does not, "aa bb" is stored and "cc" begins the next
            // line.
            if (!line.empty() && lineWidth(TextLines::codepoints(candidate)) > wrapPixels) {
                lines_.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (space == std::string::npos) break;
            start = space + 1;
        }
        lines_.push_back(line);
    }
    float widest = 0;
    for (const std::string& line : lines_) widest = std::max(widest, lineWidth(TextLines::codepoints(line)));
    // Divides the pixel sizes back by the scale: two lines of height 30 at scale 2 make a content
    // height of 30.
    setContentSize(Size(widest / scale, float(font_->lineHeight()) * float(lines_.size()) / scale));
}

void BitmapFontLabel::draw(DrawRecorder* recorder, const AffineTransform& toWorld) {
    // The label is recorded as one item with its unwrapped text, so line breaks from wrapping do
    // not show in the record.
    recorder->add(this, "bitmap label " + text_, toWorld, getDisplayedOpacity());
}

}  // namespace engine
