#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Writers of the small asset files that tests feed the engine: picture headers,
// bitmap-font descriptions, sprite-sheet and particle plists, skeleton files and scene
// descriptions.
class Fixtures {
public:
    // A PNG signature and IHDR chunk (no pixel data): enough for a texture's size.
    static std::string pngHeader(int width, int height);
    // SOI, a JFIF APP0 segment and a baseline (or progressive) frame header, then EOI.
    static std::string jpegHeader(int width, int height, bool progressive = false);

    struct Glyph {
        unsigned codepoint;
        int advance;  // pixels
        int width = 0, height = 0;
    };
    struct Kerning {
        unsigned first, second;
        int amount;
    };
    // A text-format ".fnt" description with one page.
    static std::string fnt(int lineHeight, const std::vector<Glyph>& glyphs, const std::string& pageFile = "font.png",
                           const std::vector<Kerning>& kernings = {});
    // Glyphs for every code point of `chars`, each with the same advance.
    static std::vector<Glyph> glyphs(const std::string& chars, int advance);

    struct Frame {
        std::string name;
        std::string rect;  // "{{x,y},{w,h}}" in pixels
        bool rotated = false;
        std::string offset = "{0,0}";
        std::string sourceSize;  // defaults to the rectangle's size
    };
    // A sprite-sheet plist; an empty texture name leaves "textureFileName" out of the metadata.
    static std::string sheetPlist(const std::vector<Frame>& frames, const std::string& textureFile, int format = 2);

    // The bytes of a file, or "" when it cannot be read.
    static std::string readFile(const std::string& path);

    // An XML plist dictionary, in order; numeric values are written as <real>.
    static std::string plistDict(const std::vector<std::pair<std::string, std::string>>& keys);

    struct SkeletonAnimation {
        std::string name;
        float duration;  // seconds: the time of its last keyframe
    };
    // A skeleton JSON file with one bone and the animations in order.
    static std::string skeletonJson(const std::vector<SkeletonAnimation>& animations);
    struct AtlasPage {
        std::string file;  // the picture, beside the atlas
        int width, height;
        std::vector<std::string> regions;
    };
    // A texture atlas in the text format skeleton tools export.
    static std::string skeletonAtlas(const std::vector<AtlasPage>& pages);

    // A scene description (engine/scenefile/SCHEMA.md) around a root node and the
    // timelines, both given as JSON text.
    static std::string sceneDescription(const std::string& rootJson, const std::string& timelinesJson = "[]",
                                        const std::string& autoplay = "");
};

}  // namespace engine
