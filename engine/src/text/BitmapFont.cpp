#include "engine/text/BitmapFont.h"

#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// The "key=value" pairs of one line; quoted values may hold spaces.
struct Fields {
    std::string tag;
    std::unordered_map<std::string, std::string> values;

    bool has(const char* key) const { return values.count(key) != 0; }
    std::string text(const char* key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    // Answers false when the key is absent or not an integer.
    bool integer(const char* key, int& out) const {
        auto it = values.find(key);
        if (it == values.end() || it->second.empty()) return false;
        char* end = nullptr;
        long v = std::strtol(it->second.c_str(), &end, 10);
        if (*end != '\0' || v < -1000000 || v > 1000000) return false;
        out = int(v);
        return true;
    }
};

Fields splitLine(const std::string& line) {
    Fields f;
    size_t i = 0, n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') f.tag.push_back(line[i++]);
    while (true) {
        skipSpace();
        if (i >= n) break;
        std::string key;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') key.push_back(line[i++]);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                ++i;
                while (i < n && line[i] != '"') value.push_back(line[i++]);
                if (i < n) ++i;
            } else {
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value.push_back(line[i++]);
            }
        }
        if (!key.empty()) f.values[key] = value;
    }
    return f;
}

unsigned long long pairKey(unsigned first, unsigned second) {
    return (static_cast<unsigned long long>(first) << 32) | second;
}

}  // namespace

BitmapFont* BitmapFont::parse(const std::string& text, const std::string& path) {
    if (text.compare(0, 3, "BMF") == 0) return nullptr;  // binary form
    BitmapFont* f = new BitmapFont();
    f->path_ = path;
    bool common = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        Fields fields = splitLine(line);
        if (fields.tag == "common") {
            if (!fields.integer("lineHeight", f->lineHeight_) || f->lineHeight_ <= 0) break;
            fields.integer("base", f->base_);
            common = true;
        } else if (fields.tag == "page") {
            int id = 0;
            if (!fields.integer("id", id) || id < 0 || id > 255) continue;
            if (f->pages_.size() <= size_t(id)) f->pages_.resize(size_t(id) + 1);
            f->pages_[size_t(id)] = fields.text("file");
        } else if (fields.tag == "char") {
            int id = 0;
            Glyph g;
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

const BitmapFont::Glyph* BitmapFont::glyph(unsigned codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(unsigned first, unsigned second) const {
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
