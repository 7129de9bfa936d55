#pragma once

#include <string>

#include "engine/core/Color.h"

namespace engine {

// Writes solid-colour pictures: headless nothing is drawn, but the files are real
// (a JPEG through libjpeg, a PNG through zlib) so other programs can open them.
// Each is written to a temporary file and renamed over the target.
class ImageWriter {
public:
    static bool writeJpeg(const std::string& path, int width, int height, Rgba8 fill, int quality = 90);
    static bool writePng(const std::string& path, int width, int height, Rgba8 fill);
};

}  // namespace engine
