#pragma once

#include <string>

namespace engine {

enum class ImageFormat { NONE, PNG, JPEG };

// Picture dimensions read from the file header alone; no pixel is decoded.
struct ImageHeader {
    ImageFormat format = ImageFormat::NONE;
    int width = 0;   // pixels
    int height = 0;  // pixels

    // NONE (and zero size) when the bytes are neither a PNG nor a baseline or progressive JPEG.
    static ImageHeader parse(const std::string& bytes);
    bool valid() const { return format != ImageFormat::NONE; }
};

}  // namespace engine
