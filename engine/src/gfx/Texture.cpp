/*
 * Keeps a picture's path, format and pixel size, taken from the image header or given directly,
 * and converts the size to points with the director's scale factor.
 */
#include "engine/gfx/Texture.h"

#include "engine/director/Director.h"

namespace engine {

Texture* Texture::createFromBytes(const std::string& fullPath, const std::string& bytes) {
    ImageHeader header = ImageHeader::parse(bytes);
    if (!header.valid()) return nullptr;
    Texture* t = new Texture();
    t->path_ = fullPath;
    t->format_ = header.format;
    t->pixelsWide_ = header.width;
    t->pixelsHigh_ = header.height;
    return autoreleased(t);
}

Texture* Texture::createBlank(int pixelsWide, int pixelsHigh) {
    Texture* t = new Texture();
    // Negative sizes become 0.
    t->pixelsWide_ = pixelsWide > 0 ? pixelsWide : 0;
    t->pixelsHigh_ = pixelsHigh > 0 ? pixelsHigh : 0;
    return autoreleased(t);
}

float Texture::contentScale() {
    float scale = Director::shared().contentScaleFactor();
    // Falling back to 1 keeps contentSize from dividing by zero; at scale 2, 200 pixels make 100
    // points.
    return scale > 0 ? scale : 1.0f;
}

Size Texture::contentSize() const {
    float scale = contentScale();
    return Size(float(pixelsWide_) / scale, float(pixelsHigh_) / scale);
}

}  // namespace engine
