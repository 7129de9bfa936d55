/*
 * Parses the text form of a bitmap font description into line metrics, page file names, glyphs and
 * kerning pairs. parse() cuts the text into lines, splitLine() turns each into a tag with
 * key=value fields, and the tag decides which table is filled. Unknown tags and unusable page,
 * char or kerning lines are skipped, but a font without a valid common line or without glyphs is
 * refused. Afterwards glyph() and kerning() are plain lookups.
 */
#include "engine/text/BitmapFont.h"

#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The "key=value" pairs of one line, as views into it; quoted values may hold spaces. A key
// given twice answers its last value. Kept between lines, so a font's hundreds of lines reuse
// one field list.
struct Fields {
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> values;

    // Searches from the back, which is what makes the last of two equal keys win. The pointer is
    // good only until the next splitLine() refills the values.
    const std::string_view* find(std::string_view key) const {
        for (auto it = values.rbegin(); it != values.rend(); ++it)
            if (it->first == key) return &it->second;
        return nullptr;
    }
    std::string text(const char* key) const {
        const std::string_view* v = find(key);
        return v ? std::string(*v) : std::string();
    }
    // Answers false when the key is absent or not an integer.
    bool integer(const char* key, int& out) const {
        const std::string_view* v = find(key);
        if (!v || v->empty()) return false;
        const std::string digits(*v);  // strtol's own rules (leading blanks, a sign) decide
        char* end = nullptr;
        long n = std::strtol(digits.c_str(), &end, 10);
        // The whole value must be a number, so "12px" is refused, and the limits keep it well
        // inside an int. On failure out is left alone, so callers can preset a default and ignore
        // the answer.
        if (*end != '\0' || n < -1000000 || n > 1000000) return false;
        out = int(n);
        return true;
    }
};

// Splits a line such as page id=0 file="my font.png" into the tag page and the pairs id, 0 and
// file, my font.png. The results are views, so the text behind the line must outlive them.
void splitLine(std::string_view line, Fields& f) {
    f.values.clear();
    size_t i = 0, n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    size_t from = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    f.tag = line.substr(from, i - from);
    while (true) {
        skipSpace();
        if (i >= n) break;
        from = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        const std::string_view key = line.substr(from, i - from);
        std::string_view value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                from = ++i;
                while (i < n && line[i] != '"') ++i;
                value = line.substr(from, i - from);
                // Steps over the closing quote; a quote that is never closed takes the rest of the
                // line as its value.
                if (i < n) ++i;
            } else {
                from = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(from, i - from);
            }
        }
        // A bare word is kept with an empty value, which integer() refuses; a stray "=5" has no
        // key and is dropped.
        if (!key.empty()) f.values.emplace_back(key, value);
    }
}

// Puts the first codepoint in the upper 32 bits, so order matters: (1, 2) gives 4294967298 and (2,
// 1) gives 8589934593.
unsigned long long pairKey(unsigned first, unsigned second) {
    return (static_cast<unsigned long long>(first) << 32) | second;
}

}  // namespace

BitmapFont* BitmapFont::parse(const std::string& text, const std::string& path) {
    if (text.compare(0, 3, "BMF") == 0) return nullptr;  // binary form
    BitmapFont* f = new BitmapFont();
    f->path_ = path;
    bool common = false;
    Fields fields;
    const std::string_view all(text);
    for (size_t at = 0; at < all.size();) {
        size_t eol = all.find('\n', at);
        if (eol == std::string_view::npos) eol = all.size();
        splitLine(all.substr(at, eol - at), fields);
        at = eol + 1;
        if (fields.tag == "common") {
            // Without a positive line height the rest is not read, and unless an earlier common
            // line was good the font is refused below.
            if (!fields.integer("lineHeight", f->lineHeight_) || f->lineHeight_ <= 0) break;
            fields.integer("base", f->base_);
            common = true;
        } else if (fields.tag == "page") {
            int id = 0;
            // The id becomes an index into pages_, so the limit keeps a file from growing the list
            // beyond 256 entries. Pages may come in any order: id 2 alone makes three entries, the
            // first two with empty names.
            if (!fields.integer("id", id) || id < 0 || id > 255) continue;
            if (f->pages_.size() <= size_t(id)) f->pages_.resize(size_t(id) + 1);
            f->pages_[size_t(id)] = fields.text("file");
        } else if (fields.tag == "char") {
            int id = 0;
            Glyph g;
            // Only id and xadvance are required; the other fields keep the Glyph defaults when
            // absent. A repeated id replaces the earlier glyph.
            if (!fields.integer("id", id) || id < 0 || !fields.integer("xadvance", g.advance)) continue;
            fields.integer("x", g.x);
            fields.integer("y", g.y);
            fields.integer("width", g.width);
            fields.integer("height", g.height);
            fields.integer("xoffset", g.xoffset);
            fields.integer("yoffset", g.yoffset);
            fields.integer("page", g.page);
            f->glyphs_[unsigned(id)] = g;
        } else if (fields.tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (fields.integer("first", first) && fields.integer("second", second) && fields.integer("amount", amount) &&
                first >= 0 && second >= 0)
                f->kernings_[pairKey(unsigned(first), unsigned(second))] = amount;
        }
    }
    if (!common || f->glyphs_.empty()) {
        f->release();
        return nullptr;
    }
    return autoreleased(f);
}

// Null means the font has no such glyph. The pointer leads into the font's own table, so it must
// not be used after the font is gone.
const BitmapFont::Glyph* BitmapFont::glyph(unsigned codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(unsigned first, unsigned second) const {
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
