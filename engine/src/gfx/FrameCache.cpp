/*
 * Loads sprite sheets from property lists and serves their frames by name. addFramesFromFile reads
 * the sheet, loads its texture, turns each entry into a SpriteFrame in points and stores it in
 * frames_, while sheets_ records which names came from which file. That second map prevents a
 * repeated load and lets a whole sheet be removed again. A purge hook registered with the Director
 * drops frames that only the cache's map holds.
 */
#include "engine/gfx/FrameCache.h"

#include <cstdlib>

#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/gfx/TextureCache.h"
#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {

// A null dictionary or a failed lookup gives an empty string, so callers needn't check for either.
std::string text(const RefDict* dict, const char* key) {
    const StringValue* v = dict ? dict->getAs<StringValue>(key) : nullptr;
    return v ? v->value() : std::string();
}

// strtof yields 0 for an empty or non-numeric string, so missing fields read as 0.
float number(const RefDict* dict, const char* key) { return std::strtof(text(dict, key).c_str(), nullptr); }

bool flag(const RefDict* dict, const char* key) {
    std::string t = text(dict, key);
    return t == "true" || t == "1" || t == "YES";
}

Rect toPoints(const Rect& r, float scale) {
    return Rect(r.origin.x / scale, r.origin.y / scale, r.size.width / scale, r.size.height / scale);
}

// Values as read from the sheet, still in texture pixels; addFramesFromFile divides them by the
// content scale.
struct SheetEntry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size source;
};

// Formats 0 (numbers), 1 and 2 ("frame", "offset", "rotated", "sourceSize") and 3
// ("textureRect", "spriteOffset", "textureRotated", "spriteSourceSize").
bool readEntry(const RefDict* d, int format, SheetEntry& e) {
    switch (format) {
        case 0:
            e.rect = Rect(number(d, "x"), number(d, "y"), number(d, "width"), number(d, "height"));
            e.offset = Vec2(number(d, "offsetX"), number(d, "offsetY"));
            e.source = Size(number(d, "originalWidth"), number(d, "originalHeight"));
            break;
        case 1:
        case 2:
            e.rect = parseRect(text(d, "frame"));
            e.rotated = format == 2 && flag(d, "rotated");
            e.offset = parseVec2(text(d, "offset"));
            e.source = parseSize(text(d, "sourceSize"));
            break;
        case 3:
            e.rect = parseRect(text(d, "textureRect"));
            e.rotated = flag(d, "textureRotated");
            e.offset = parseVec2(text(d, "spriteOffset"));
            e.source = parseSize(text(d, "spriteSourceSize"));
            break;
        default:
            return false;
    }
    // Without a usable source size the frame's own size is used, as if nothing had been trimmed.
    if (e.source.width <= 0 || e.source.height <= 0) e.source = e.rect.size;
    // Zero sizes pass; a negative width or height rejects the entry.
    return e.rect.size.width >= 0 && e.rect.size.height >= 0;
}

// Keeps the trailing slash: ui/menu.plist gives ui/, and a bare file name gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string defaultTextureName(const std::string& plist) {
    size_t dot = plist.rfind('.');
    size_t slash = plist.rfind('/');
    // A dot counts as an extension only after the last slash: ui/menu.plist becomes ui/menu.png,
    // but v1.2/menu becomes v1.2/menu.png.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

}  // namespace

FrameCache& FrameCache::shared() {
    static FrameCache* cache = [] {
        registerTestReset("FrameCache", [] { FrameCache::shared().resetForTests(); });
        // Frames hold textures: drop them first, then the textures they alone kept.
        Director::shared().addPurgeHook("FrameCache", [] {
            FrameCache::shared().removeUnusedFrames();
            TextureCache::shared().removeUnusedTextures();
        });
        return new FrameCache();
    }();
    return *cache;
}

// Keys are resolved paths, so two names that resolve to the same file share one sheets_ entry.
std::string FrameCache::sheetKey(const std::string& plist) const { return Files::shared().resolve(plist); }

bool FrameCache::addFramesFromFile(const std::string& plist) {
    Journal& journal = Journal::shared();
    std::string key = sheetKey(plist);
    if (sheets_.count(key)) {
        if (journal.enabled()) journal.record("frames", "already", {{"file", plist}});
        return true;
    }
    RefDict* root = Plist::dictFromFile(key);
    RefDict* frames = root ? root->getAs<RefDict>("frames") : nullptr;
    if (!frames) {
        Log::engine("frames: cannot read sheet " + plist);
        if (journal.enabled())
            journal.record("frames", "fail", {{"file", plist}, {"reason", root ? "no frames" : "unreadable"}});
        return false;
    }
    RefDict* metadata = root->getAs<RefDict>("metadata");
    // A sheet without metadata is read as format 0; the text call on the next line accepts the
    // null dictionary too.
    int format = metadata ? std::atoi(text(metadata, "format").c_str()) : 0;
    std::string textureName = text(metadata, "textureFileName");
    // A named texture is looked up beside the sheet; otherwise the sheet's own name with .png is
    // tried.
    textureName = textureName.empty() ? defaultTextureName(plist) : directoryOf(plist) + textureName;
    Texture* texture = TextureCache::shared().addImage(textureName);
    if (!texture) {
        Log::engine("frames: sheet " + plist + " has no texture " + textureName);
        if (journal.enabled())
            journal.record("frames", "fail", {{"file", plist}, {"reason", "no texture"}, {"texture", textureName}});
        return false;
    }
    float scale = Texture::contentScale();
    // Created only after the texture has loaded, so a failed attempt isn't taken for a loaded
    // sheet and can be retried.
    std::vector<std::string>& names = sheets_[key];
    for (const auto& entry : *frames) {
        const RefDict* d = dynamic_cast<const RefDict*>(entry.second);
        SheetEntry e;
        // One bad entry costs just that frame; the load still succeeds.
        if (!d || !readEntry(d, format, e)) {
            Log::engine("frames: skipped frame " + entry.first + " of " + plist);
            continue;
        }
        // At content scale 2 a 64 by 32 pixel rectangle becomes 32 by 16 points.
        SpriteFrame* frame = SpriteFrame::create(texture, toPoints(e.rect, scale), e.rotated, e.offset * (1 / scale),
                                                 Size(e.source.width / scale, e.source.height / scale));
        // A name already in the map is overwritten, so the sheet loaded last wins.
        frames_[entry.first] = frame;
        names.push_back(entry.first);
        if (format == 3) {
            // Aliases share the same frame object and join names, so removing the sheet drops them
            // as well.
            for (RefObject* alias : each(d->getAs<RefArray>("aliases"))) {
                if (auto* s = dynamic_cast<StringValue*>(alias)) {
                    frames_[s->value()] = frame;
                    names.push_back(s->value());
                }
            }
        }
    }
    if (journal.enabled())
        journal.record("frames", "load",
                       {{"file", plist}, {"texture", texture->path()}, {"frames", std::to_string(names.size())}});
    return true;
}

// The cache keeps its own reference to the result; a caller must retain it to hold it past a
// removal. An unknown name gives null.
SpriteFrame* FrameCache::frameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        if (Journal::shared().enabled()) Journal::shared().record("frames", "miss", {{"name", name}});
        return nullptr;
    }
    return it->second.get();
}

bool FrameCache::isLoaded(const std::string& plist) const { return sheets_.count(sheetKey(plist)) != 0; }

void FrameCache::addFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

void FrameCache::removeFrameByName(const std::string& name) { frames_.erase(name); }

void FrameCache::removeFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(sheetKey(plist));
    if (it == sheets_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    if (Journal::shared().enabled())
        Journal::shared().record("frames", "removeFile",
                                 {{"file", plist}, {"frames", std::to_string(it->second.size())}});
    sheets_.erase(it);
}

void FrameCache::removeAllFrames() {
    if (Journal::shared().enabled())
        Journal::shared().record("frames", "removeAll", {{"count", std::to_string(frames_.size())}});
    frames_.clear();
    sheets_.clear();
}

void FrameCache::removeUnusedFrames() {
    std::vector<std::string> unused;
    // A count of one is the map's own reference. Names are collected first, because erasing inside
    // this loop would invalidate its iterator.
    for (const auto& entry : frames_)
        if (entry.second->refCount() == 1) unused.push_back(entry.first);
    for (const std::string& name : unused) frames_.erase(name);
    // A sheet whose frames are all gone may be loaded again.
    for (auto it = sheets_.begin(); it != sheets_.end();) {
        // A sheet stays while at least one of its names is still in frames_; one that yielded no
        // names is dropped too.
        bool any = false;
        for (const std::string& name : it->second) any = any || frames_.count(name);
        it = any ? std::next(it) : sheets_.erase(it);
    }
    if (Journal::shared().enabled())
        Journal::shared().record("frames", "removeUnused", {{"count", std::to_string(unused.size())}});
}

void FrameCache::resetForTests() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine
