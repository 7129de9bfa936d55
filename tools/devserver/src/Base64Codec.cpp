/*
 * Converts bytes to padded Base64 text and back, using the standard alphabet with "+" and "/".
 * Decoding is strict: wrong length or a foreign character fails and leaves the output empty.
 */
#include "Base64Codec.h"

#include <cstdint>

namespace devserver {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Line breaks, blanks and "=" give -1 too, so decodeBase64 refuses them inside the text.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string encodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve(4 * ((bytes.size() + 2) / 3));
    size_t i = 0;
    // Goes through unsigned char because a negative char would spread its sign over the
    // neighbouring bits.
    auto byte = [&](size_t k) { return uint32_t(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest) {
        // The missing bytes count as zero bits: the single byte 0x4D becomes "TQ==".
        uint32_t v = byte(i) << 16;
        if (rest == 2) v |= byte(i + 1) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool decodeBase64(std::string_view text, std::string& out) {
    out.clear();
    size_t end = text.size();
    size_t pads = 0;
    while (end > 0 && text[end - 1] == '=' && pads < 2) {
        --end;
        ++pads;
    }
    // One character left over carries 6 bits, too few for a byte.
    if ((end + pads) % 4 != 0 || end % 4 == 1) return false;
    out.reserve(end * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < end; ++i) {
        int v = sextet(text[i]);
        if (v < 0) {
            out.clear();
            return false;
        }
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        // Bits left at the end are dropped: "TQ==" holds 12, giving one byte and 4 spare.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return true;
}

}  // namespace devserver
