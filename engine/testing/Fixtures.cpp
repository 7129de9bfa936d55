/*
 * Builds small input files in memory for tests: picture headers, bitmap fonts, sprite sheets,
 * property lists, skeletons and scenes. Each builder returns the whole file as a string, leaving
 * the caller to write it where it is needed. The text formats are put together by hand, with
 * helpers that escape names and values. readFile() goes the other way and returns a file's bytes.
 */
#include "engine/testing/Fixtures.h"

#include <zlib.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Geometry.h"

namespace engine {

namespace {

// The highest byte goes first and each cast keeps the low eight bits: 320 is written as 00 00 01
// 40.
void putBe32(std::string& out, uint32_t v) {
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

void putBe16(std::string& out, uint32_t v) {
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum below covers the type and the data. The
    // type must have four characters.
    putBe32(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBe32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// Each character is handled once, so the ampersand of a new entity is not escaped again. Quotes
// stay as they are, since the result goes between tags and not into attributes.
std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out.push_back(c);
    }
    return out;
}

const char* kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

std::string keyString(const std::string& key, const std::string& value) {
    return "<key>" + escapeXml(key) + "</key><string>" + escapeXml(value) + "</string>\n";
}

}  // namespace

std::string Fixtures::pngHeader(int width, int height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    putBe32(ihdr, uint32_t(width));
    putBe32(ihdr, uint32_t(height));
    // The explicit length is needed because a string built from the literal alone would end at the
    // first zero byte.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    putChunk(png, "IHDR", ihdr);
    // No pixel data comes before the end chunk: a reader can take the size from this file but
    // cannot decode a picture.
    putChunk(png, "IEND", "");
    return png;
}

std::string Fixtures::jpegHeader(int width, int height, bool progressive) {
    std::string jpg("\xFF\xD8", 2);
    // APP0 "JFIF" 1.1, no density, no thumbnail.
    jpg += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    jpg += std::string("\xFF", 1);
    // The second byte of the frame marker is what tells a progressive file from a baseline one.
    jpg.push_back(progressive ? char(0xC2) : char(0xC0));
    putBe16(jpg, 17);  // length: 8 + 3 components x 3
    jpg.push_back(8);  // precision
    // Height comes before width here, the reverse of the PNG header above.
    putBe16(jpg, uint32_t(height));
    putBe16(jpg, uint32_t(width));
    jpg.push_back(3);
    for (int c = 1; c <= 3; ++c) {
        jpg.push_back(char(c));
        jpg.push_back(c == 1 ? char(0x22) : char(0x11));
        jpg.push_back(c == 1 ? 0 : 1);
    }
    jpg += std::string("\xFF\xD9", 2);
    return jpg;
}

std::string Fixtures::fnt(int lineHeight, const std::vector<Glyph>& glyphs, const std::string& pageFile,
                          const std::vector<Kerning>& kernings) {
    std::string lh = std::to_string(lineHeight);
    std::string out = "info face=\"Fixture\" size=" + lh + " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
                      "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    // Integer division rounds the base down: a line height of 32 gives 128 / 5 = 25.
    out += "common lineHeight=" + lh + " base=" + std::to_string(lineHeight * 4 / 5) +
           " scaleW=256 scaleH=256 pages=1 packed=0\n";
    out += "page id=0 file=\"" + pageFile + "\"\n";
    out += "chars count=" + std::to_string(glyphs.size()) + "\n";
    int x = 0;
    for (const Glyph& g : glyphs) {
        // Zero means not given: the width falls back to the advance and the height to the line
        // height.
        int w = g.width ? g.width : g.advance, h = g.height ? g.height : lineHeight;
        out += "char id=" + std::to_string(g.codepoint) + "   x=" + std::to_string(x) + "   y=0   width=" +
               std::to_string(w) + "   height=" + std::to_string(h) + "   xoffset=0   yoffset=0   xadvance=" +
               std::to_string(g.advance) + "   page=0   chnl=0\n";
        // Glyphs stand in one row with a gap of one: widths 10 and 12 put the first three at x =
        // 0, 11 and 24.
        x += w + 1;
    }
    if (!kernings.empty()) {
        out += "kernings count=" + std::to_string(kernings.size()) + "\n";
        for (const Kerning& k : kernings)
            out += "kerning first=" + std::to_string(k.first) + "  second=" + std::to_string(k.second) +
                   "  amount=" + std::to_string(k.amount) + "\n";
    }
    return out;
}

// Decodes UTF-8 into one glyph per code point, in text order, all with the same advance. A
// repeated character gives a repeated glyph.
std::vector<Fixtures::Glyph> Fixtures::glyphs(const std::string& chars, int advance) {
    std::vector<Glyph> out;
    for (size_t i = 0; i < chars.size();) {
        unsigned char c = static_cast<unsigned char>(chars[i]);
        unsigned cp = c;
        size_t len = 1;
        // The first byte tells the length and holds the top bits; each later byte adds six. For C3
        // A9 that is 3, then 3 * 64 + 41 = 233, in a sequence of two bytes.
        if (c >= 0xF0) cp = c & 0x07, len = 4;
        else if (c >= 0xE0) cp = c & 0x0F, len = 3;
        else if (c >= 0xC0) cp = c & 0x1F, len = 2;
        // A sequence cut off by the end of the text uses the bytes that are there.
        for (size_t k = 1; k < len && i + k < chars.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(chars[i + k]) & 0x3F);
        out.push_back({cp, advance});
        i += len;
    }
    return out;
}

std::string Fixtures::sheetPlist(const std::vector<Frame>& frames, const std::string& textureFile, int format) {
    std::string out = kPlistHead;
    out += "<dict>\n<key>frames</key>\n<dict>\n";
    for (const Frame& f : frames) {
        std::string source = f.sourceSize;
        // Without a source size the frame counts as untrimmed, so its size is taken from the
        // rectangle.
        if (source.empty()) source = toString(parseRect(f.rect).size);
        out += "<key>" + escapeXml(f.name) + "</key>\n<dict>\n";
        // Format 3 has its own key names; every other number gets the second set and is still
        // written unchanged in the metadata.
        if (format == 3) {
            out += keyString("textureRect", f.rect);
            out += keyString("spriteOffset", f.offset);
            out += keyString("spriteSourceSize", source);
            out += std::string("<key>textureRotated</key>") + (f.rotated ? "<true/>" : "<false/>") + "\n";
        } else {
            out += keyString("frame", f.rect);
            out += keyString("offset", f.offset);
            out += std::string("<key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>") + "\n";
            out += keyString("sourceSize", source);
        }
        out += "</dict>\n";
    }
    out += "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>" + std::to_string(format) +
           "</integer>\n";
    if (!textureFile.empty()) out += keyString("textureFileName", textureFile);
    out += "</dict>\n</dict>\n</plist>\n";
    return out;
}

std::string Fixtures::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened gives an empty string, just like an empty file.
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Fixtures::plistDict(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string out = kPlistHead;
    out += "<dict>\n";
    for (const auto& kv : keys) {
        char* end = nullptr;
        // A value is written as a number only if the parse reaches its end: "12" becomes a real,
        // while "12px" and an empty value stay strings. The text itself is copied, not
        // reformatted.
        std::strtod(kv.second.c_str(), &end);
        bool numeric = !kv.second.empty() && end && *end == '\0';
        if (numeric) out += "<key>" + escapeXml(kv.first) + "</key><real>" + kv.second + "</real>\n";
        else out += keyString(kv.first, kv.second);
    }
    out += "</dict>\n</plist>\n";
    return out;
}

namespace {
// The C locale's text, whatever the process locale.
std::string decimal(float value) {
    char buf[32];
    // This form writes the shortest text that reads back as the same float, such as 0.5, and fits
    // well within the buffer.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Only quotes and backslashes are escaped; other characters go out as they are.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
}  // namespace

std::string Fixtures::skeletonJson(const std::vector<SkeletonAnimation>& animations) {
    std::string out = "{\n  \"skeleton\": {\"spine\": \"3.8\"},\n  \"bones\": [{\"name\": \"root\"}],\n  \"animations\": {";
    for (size_t i = 0; i < animations.size(); ++i) {
        const auto& a = animations[i];
        out += i ? ",\n    " : "\n    ";
        out += jsonString(a.name) + ": {\"bones\": {\"root\": {\"rotate\": [{\"time\": 0}";
        // The time of the last key carries the duration: 1.5 adds a second key at 1.5. Zero or
        // less leaves the single key at 0.
        if (a.duration > 0) out += ", {\"time\": " + decimal(a.duration) + "}";
        out += "]}}}";
    }
    out += "\n  }\n}\n";
    return out;
}

std::string Fixtures::skeletonAtlas(const std::vector<AtlasPage>& pages) {
    std::string out;
    for (const auto& page : pages) {
        // Every page, the first included, starts with a blank line, which separates it from the
        // regions before it.
        out += "\n" + page.file + "\nsize: " + std::to_string(page.width) + "," + std::to_string(page.height) +
               "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
        int x = 0;
        for (const auto& region : page.regions) {
            // Each region is one pixel, side by side: three regions get x = 0, 1 and 2, and the
            // next page starts at 0 again.
            out += region + "\n  rotate: false\n  xy: " + std::to_string(x) + ", 0\n  size: 1, 1\n";
            ++x;
        }
    }
    return out;
}

std::string Fixtures::sceneDescription(const std::string& rootJson, const std::string& timelinesJson,
                                       const std::string& autoplay) {
    std::string out = "{\"format\": \"vq-scene\", \"version\": 1,";
    if (!autoplay.empty()) out += " \"autoplay\": " + jsonString(autoplay) + ",";
    // Both arguments go in unescaped and must be complete JSON values, because an empty one would
    // leave its key without a value. The autoplay name is plain text and is quoted above.
    out += "\n \"root\": " + rootJson + ",\n \"timelines\": " + timelinesJson + "}\n";
    return out;
}

}  // namespace engine
