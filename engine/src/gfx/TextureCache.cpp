/*
 * Keeps one loaded texture per resolved file path, so that repeated requests for a picture share
 * one object. A request resolves the name, looks in the map and reads and decodes the file only on
 * a miss; lookups and removals work on the same map. The cache holds a reference of its own to
 * each texture, which is how the purge can tell that nobody else uses one.
 */
#include "engine/gfx/TextureCache.h"

#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache* cache = [] {
        // Both hooks call shared() themselves, so they may run only after this initialiser has
        // returned.
        registerTestReset("TextureCache", [] { TextureCache::shared().resetForTests(); });
        Director::shared().addPurgeHook("TextureCache", [] { TextureCache::shared().removeUnusedTextures(); });
        return new TextureCache();
    }();
    return *cache;
}

// Returns null for an empty name, an unreadable file or bytes that do not decode. A failure leaves
// no entry, so the next request tries the file again. The returned pointer is not retained for the
// caller, who needs a reference of their own to keep it past a removal.
Texture* TextureCache::addImage(const std::string& name) {
    Journal& journal = Journal::shared();
    if (journal.enabled()) journal.record("texture", "request", {{"name", name}});
    if (name.empty()) {
        if (journal.enabled()) journal.record("texture", "fail", {{"name", name}, {"reason", "empty name"}});
        return nullptr;
    }
    std::string path = Files::shared().resolve(name);
    auto it = textures_.find(path);
    if (it != textures_.end()) {
        if (journal.enabled()) journal.record("texture", "hit", {{"path", path}});
        return it->second.get();
    }
    if (journal.enabled()) journal.record("texture", "miss", {{"path", path}});
    std::string bytes;
    if (!Files::shared().readBytes(path, bytes)) {
        Log::engine("texture: missing " + name);
        if (journal.enabled()) journal.record("texture", "fail", {{"path", path}, {"reason", "missing"}});
        return nullptr;
    }
    Texture* texture = Texture::createFromBytes(path, bytes);
    if (!texture) {
        Log::engine("texture: not a PNG or JPEG picture: " + path);
        if (journal.enabled()) journal.record("texture", "fail", {{"path", path}, {"reason", "undecodable"}});
        return nullptr;
    }
    textures_[path] = texture;
    if (journal.enabled())
        journal.record("texture", "load",
                       {{"path", path},
                        {"width", std::to_string(texture->pixelsWide())},
                        {"height", std::to_string(texture->pixelsHigh())}});
    return texture;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    // The name is tried as a finished key first, then as a name that still has to be resolved.
    if (it == textures_.end()) it = textures_.find(Files::shared().resolve(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    // The map is keyed by path, so finding a texture by pointer takes a linear walk. It must stop
    // after the erase, which invalidates the iterator.
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            if (Journal::shared().enabled()) Journal::shared().record("texture", "remove", {{"path", it->first}});
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.find(Files::shared().resolve(name));
    if (it == textures_.end()) return;
    // Recorded before the erase, because the key goes away with the entry.
    if (Journal::shared().enabled()) Journal::shared().record("texture", "remove", {{"path", it->first}});
    textures_.erase(it);
}

void TextureCache::removeAllTextures() {
    if (Journal::shared().enabled())
        Journal::shared().record("texture", "removeAll", {{"count", std::to_string(textures_.size())}});
    textures_.clear();
}

void TextureCache::removeUnusedTextures() {
    std::vector<std::string> unused;
    // A count of 1 is the cache's own reference. Paths are collected first, since erasing inside
    // this loop would invalidate its iterator.
    for (const auto& entry : textures_)
        if (entry.second->refCount() == 1) unused.push_back(entry.first);
    for (const std::string& path : unused) textures_.erase(path);
    if (Journal::shared().enabled())
        Journal::shared().record("texture", "removeUnused", {{"count", std::to_string(unused.size())}});
}

void TextureCache::resetForTests() { textures_.clear(); }

}  // namespace engine
