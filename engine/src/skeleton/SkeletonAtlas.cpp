/*
 * Reads a skeleton atlas text, collects its page and region names, and loads a texture for each
 * page from the atlas's own folder. The static load() drives the work: it resolves the path, reads
 * the text, hands it to parse(), and fills in the page textures afterwards. An unreadable file or
 * one that names no page gives null, while a page whose picture fails to load is only logged. The
 * page textures are given back in dispose(), which the destructor also runs.
 */
#include "engine/skeleton/SkeletonAtlas.h"

#include <algorithm>

#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {

std::string trimmed(const std::string& line) {
    const char* space = " \t\r";
    size_t begin = line.find_first_not_of(space);
    if (begin == std::string::npos) return "";
    size_t end = line.find_last_not_of(space);
    return line.substr(begin, end - begin + 1);
}

// Keeps the trailing slash so that a file name can be appended directly: "a/b/hero.atlas" gives
// "a/b/".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SkeletonAtlas* SkeletonAtlas::load(const std::string& atlasPath) {
    const std::string path = Files::shared().resolve(atlasPath);
    std::string text;
    if (!Files::shared().readBytes(path, text)) {
        if (Journal::shared().enabled())
            Journal::shared().record("skeleton", "readAtlas", {{"path", path}, {"ok", "false"}});
        Log::error(Log::engineTag(), "skeleton atlas missing: " + path);
        return nullptr;
    }
    auto* atlas = new SkeletonAtlas();
    atlas->path_ = path;
    atlas->parse(text);
    if (Journal::shared().enabled())
        Journal::shared().record("skeleton", "readAtlas",
                                 {{"path", path}, {"ok", atlas->pages_.empty() ? "false" : "true"},
                                  {"pages", std::to_string(atlas->pages_.size())}});
    if (atlas->pages_.empty()) {
        Log::error(Log::engineTag(), "skeleton atlas names no page: " + path);
        // The new object still holds its creation reference here, so this early exit has to
        // release it by hand; the normal exit passes it on through autoreleased().
        atlas->release();
        return nullptr;
    }
    const std::string dir = directoryOf(path);
    for (Page& page : atlas->pages_) {
        Texture* texture = TextureCache::shared().addImage(dir + page.name);
        if (!texture) Log::error(Log::engineTag(), "skeleton atlas page missing: " + dir + page.name);
        assignRetained(page.texture, texture);
    }
    return autoreleased(atlas);
}

SkeletonAtlas::~SkeletonAtlas() { dispose(); }

// A blank line ends a page; the next name line starts one. Within a page, lines with a
// colon are properties (of the page until the first region, then of that region) and
// any other line names a region.
void SkeletonAtlas::parse(const std::string& text) {
    bool expectPage = true;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline ends at the end of the text; pos then lands one past it,
        // which stops the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty()) {
            expectPage = true;
        } else if (expectPage) {
            // The texture stays null until load() has seen the whole text and fetches the
            // pictures.
            pages_.push_back(Page{line, nullptr});
            expectPage = false;
        } else if (line.find(':') == std::string::npos) {
            regions_.push_back(line);
        }
    }
}

bool SkeletonAtlas::hasRegion(const std::string& name) const {
    return std::find(regions_.begin(), regions_.end(), name) != regions_.end();
}

void SkeletonAtlas::dispose() {
    for (Page& page : pages_) safeRelease(page.texture);
    disposed_ = true;
}

}  // namespace engine
