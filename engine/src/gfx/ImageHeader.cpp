/*
 * Reads format, width and height from the start of a PNG or JPEG held in memory, without decoding
 * pixels. parse picks a parser by the first byte; data that is unknown, malformed or cut short
 * before the size comes back as a default ImageHeader.
 */
#include "engine/gfx/ImageHeader.h"

#include <cstdint>

namespace engine {

namespace {

uint32_t be32(const std::string& b, size_t at) {
    // Each byte goes through uint8_t first, because a signed char of 0x80 or more would be
    // sign-extended and spoil the other bits.
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

uint32_t be16(const std::string& b, size_t at) { return (uint32_t(uint8_t(b[at])) << 8) | uint32_t(uint8_t(b[at + 1])); }

// The upper limit also guarantees that the values fit an int.
bool sane(uint32_t w, uint32_t h) { return w > 0 && h > 0 && w <= 65535 && h <= 65535; }

ImageHeader parsePng(const std::string& b) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The first chunk must be IHDR: length 13, type, width, height.
    if (b.size() < 24 || b.compare(0, 8, kSignature, 8) != 0 || b.compare(12, 4, "IHDR") != 0) return {};
    uint32_t w = be32(b, 16), h = be32(b, 20);
    if (!sane(w, h)) return {};
    return {ImageFormat::PNG, int(w), int(h)};
}

bool isStartOfFrame(uint8_t marker) {
    // SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

ImageHeader parseJpeg(const std::string& b) {
    if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return {};
    size_t at = 2;
    // Four bytes cover the marker and its length field, so the reads down to be16 stay in range.
    while (at + 4 <= b.size()) {
        if (uint8_t(b[at]) != 0xFF) return {};
        uint8_t marker = uint8_t(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length field
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return {};  // end of image or scan before any frame header
        uint32_t length = be16(b, at + 2);
        if (length < 2) return {};
        if (isStartOfFrame(marker)) {
            // length(2) precision(1) height(2) width(2)
            if (length < 7 || at + 9 > b.size()) return {};
            uint32_t h = be16(b, at + 5), w = be16(b, at + 7);
            if (!sane(w, h)) return {};
            return {ImageFormat::JPEG, int(w), int(h)};
        }
        // length counts its own two bytes but not the marker's: at = 2 with length 16 moves on to
        // 20.
        at += 2 + length;
    }
    return {};
}

}  // namespace

ImageHeader ImageHeader::parse(const std::string& bytes) {
    if (!bytes.empty() && uint8_t(bytes[0]) == 0x89) return parsePng(bytes);
    if (!bytes.empty() && uint8_t(bytes[0]) == 0xFF) return parseJpeg(bytes);
    return {};
}

}  // namespace engine
