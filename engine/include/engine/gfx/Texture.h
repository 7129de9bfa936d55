#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/RefObject.h"
#include "engine/gfx/ImageHeader.h"

namespace engine {

// A picture known by its pixel size. Headless, no pixel is ever decoded or kept.
class Texture : public RefObject {
public:
    // A texture of the picture at fullPath; null when the bytes have no PNG or JPEG header.
    static Texture* createFromBytes(const std::string& fullPath, const std::string& bytes);
    // A texture with no file (render targets, text labels).
    static Texture* createBlank(int pixelsWide, int pixelsHigh);

    // The full path the cache keys it by; "" for a blank texture.
    const std::string& path() const { return path_; }
    ImageFormat format() const { return format_; }
    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }
    Size contentSizeInPixels() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }
    // Pixels divided by the director's content scale factor, read at the call.
    Size contentSize() const;

    static float contentScale();

private:
    std::string path_;
    ImageFormat format_ = ImageFormat::NONE;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
};

}  // namespace engine
