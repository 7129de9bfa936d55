#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Guard.h"
#include "engine/gfx/Texture.h"

namespace engine {

// Textures by resolved full path. The journal ("texture") records every request,
// hit and miss, and whether a miss loaded or failed.
class TextureCache {
public:
    static TextureCache& shared();

    // The texture of a picture name, resolved through Files; null (logged) when the
    // file is missing or is neither PNG nor JPEG. Owned by the cache, not autoreleased.
    Texture* addImage(const std::string& name);
    // The cached texture of a name or full path, without loading; null when absent.
    Texture* textureForKey(const std::string& name) const;
    size_t count() const { return textures_.size(); }

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();

    void resetForTests();

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
