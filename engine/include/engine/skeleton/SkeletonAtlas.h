#pragma once

#include <string>
#include <vector>

#include "engine/core/RefObject.h"

namespace engine {

class Texture;

// A texture atlas in the text format skeleton tools export: pages (picture files beside
// the atlas) and the regions on them. Each page texture comes from the texture cache by
// its resolved path and is then retained here, so a purge of the cache cannot free it.
class SkeletonAtlas : public RefObject {
public:
    // Reads an atlas file (resolved through the search paths). Autoreleased; null (logged)
    // when the file is missing or names no page. A missing page picture is logged and
    // leaves that page without a texture.
    static SkeletonAtlas* load(const std::string& atlasPath);
    ~SkeletonAtlas() override;  // disposes

    const std::string& path() const { return path_; }  // as resolved
    size_t pageCount() const { return pages_.size(); }
    const std::string& pageName(size_t index) const { return pages_[index].name; }
    // Null when the picture was missing, or after dispose().
    Texture* pageTexture(size_t index) const { return pages_[index].texture; }
    const std::vector<std::string>& regionNames() const { return regions_; }
    bool hasRegion(const std::string& name) const;

    // Releases the page textures; the names stay.
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    struct Page {
        std::string name;
        Texture* texture = nullptr;  // retained
    };
    SkeletonAtlas() = default;
    void parse(const std::string& text);

    std::string path_;
    std::vector<Page> pages_;
    std::vector<std::string> regions_;
    bool disposed_ = false;
};

}  // namespace engine
