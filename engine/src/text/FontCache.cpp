/*
 * Loads bitmap fonts on first request and hands back the stored object on later ones, keyed by
 * resolved path so that different names for one file share an entry. A miss goes from path to
 * bytes to parsed font. A read or parse failure returns null and stores nothing, so the next
 * request tries the file again. Purging and the test reset both empty the map.
 */
#include "engine/text/FontCache.h"

#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

FontCache& FontCache::shared() {
    static FontCache* cache = [] {
        // Both hooks are registered once, during the first call, and look the cache up when they
        // run, since the object does not exist yet at this point.
        registerTestReset("FontCache", [] { FontCache::shared().resetForTests(); });
        Director::shared().addPurgeHook("FontCache", [] { FontCache::shared().purge(); });
        return new FontCache();
    }();
    return *cache;
}

BitmapFont* FontCache::font(const std::string& name) {
    std::string path = Files::shared().resolve(name);
    auto it = fonts_.find(path);
    if (it != fonts_.end()) {
        if (Journal::shared().enabled()) Journal::shared().record("font", "hit", {{"path", path}});
        return it->second.get();
    }
    std::string bytes;
    if (!Files::shared().readBytes(path, bytes)) {
        Log::engine("font: missing " + name);
        if (Journal::shared().enabled()) Journal::shared().record("font", "missing", {{"name", name}});
        return nullptr;
    }
    BitmapFont* font = BitmapFont::parse(bytes, path);
    if (!font) {
        Log::engine("font: cannot parse " + path);
        if (Journal::shared().enabled()) Journal::shared().record("font", "unparsable", {{"path", path}});
        return nullptr;
    }
    fonts_[path] = font;
    if (Journal::shared().enabled())
        Journal::shared().record("font", "load", {{"path", path}, {"glyphs", std::to_string(font->glyphCount())}});
    return font;
}

void FontCache::purge() {
    if (Journal::shared().enabled())
        Journal::shared().record("font", "purge", {{"count", std::to_string(fonts_.size())}});
    fonts_.clear();
}

void FontCache::resetForTests() { fonts_.clear(); }

}  // namespace engine
