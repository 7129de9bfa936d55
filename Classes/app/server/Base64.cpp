#include "app/server/Base64.h"

#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF;

struct DecodeTable {
    uint8_t v[256];
    constexpr DecodeTable() : v() {
        for (int i = 0; i < 256; ++i) v[i] = kInvalid;
        for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint8_t>(i);
    }
    constexpr uint8_t operator[](unsigned char c) const { return v[c]; }
};
constexpr DecodeTable kDecode;

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

size_t base64_enc_len(size_t n) { return 4 * ((n + 2) / 3); }

size_t base64_encode(char* dst, const unsigned char* src, size_t n) {
    char* out = dst;
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (uint32_t(src[i]) << 16) | (uint32_t(src[i + 1]) << 8) | src[i + 2];
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    size_t rest = n - i;
    if (rest) {
        uint32_t v = uint32_t(src[i]) << 16;
        if (rest == 2) v |= uint32_t(src[i + 1]) << 8;
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = '\0';
    return static_cast<size_t>(out - dst);
}

size_t base64_dec_len(const char* text, size_t n) {
    if (!text || n == 0) return 0;
    size_t pads = 0;
    for (size_t i = n; i > 0 && text[i - 1] == '='; --i) ++pads;
    size_t len = n * 6 / 8;
    return len > pads ? len - pads : 0;
}

long base64_decode(const char* text, size_t n, unsigned char* dst, size_t cap) {
    if (!dst || cap == 0) return -1;
    if (!text) n = 0;
    // The data ends at the first "=", or before trailing white space.
    size_t end = 0;
    while (end < n && text[end] != '=') ++end;
    size_t dataEnd = end;
    if (dataEnd == n) {
        while (dataEnd > 0 && isAsciiSpace(text[dataEnd - 1])) --dataEnd;
    }
    size_t groups = dataEnd / 4;
    size_t tail = dataEnd % 4;
    // A one-character tail carries no whole byte.
    size_t need = groups * 3 + (tail >= 2 ? tail - 1 : 0);
    if (need + 1 > cap) return -1;

    const auto* in = reinterpret_cast<const unsigned char*>(text);
    unsigned char* out = dst;
    uint8_t bad = 0;
    for (size_t g = 0; g < groups; ++g, in += 4) {
        uint8_t a = kDecode[in[0]], b = kDecode[in[1]], c = kDecode[in[2]], d = kDecode[in[3]];
        bad |= (a | b | c | d) & 0xC0;
        uint32_t v = (uint32_t(a & 63) << 18) | (uint32_t(b & 63) << 12) | (uint32_t(c & 63) << 6) | (d & 63);
        *out++ = static_cast<unsigned char>(v >> 16);
        *out++ = static_cast<unsigned char>(v >> 8);
        *out++ = static_cast<unsigned char>(v);
    }
    if (tail) {
        uint8_t vals[3] = {0, 0, 0};
        for (size_t k = 0; k < tail; ++k) {
            vals[k] = kDecode[in[k]];
            bad |= vals[k] & 0xC0;
        }
        uint32_t v = (uint32_t(vals[0] & 63) << 18) | (uint32_t(vals[1] & 63) << 12) | (uint32_t(vals[2] & 63) << 6);
        if (tail >= 2) *out++ = static_cast<unsigned char>(v >> 16);
        if (tail == 3) *out++ = static_cast<unsigned char>(v >> 8);
    }
    *out = '\0';
    if (bad) return -1;
    return static_cast<long>(out - dst);
}

std::string base64EncodeText(const std::string& bytes) {
    std::string out(base64_enc_len(bytes.size()) + 1, '\0');
    size_t n = base64_encode(&out[0], reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    out.resize(n);
    return out;
}

bool base64DecodeText(const std::string& text, std::string& out) {
    out.assign(base64_dec_len(text.data(), text.size()) + 8, '\0');
    long n = base64_decode(text.data(), text.size(), reinterpret_cast<unsigned char*>(&out[0]), out.size());
    if (n < 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(n));
    return true;
}
