#include "app/server/Base64.h"

#include <cstdint>
#include <cstring>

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

// One table per position in a group of four: the character's six bits already shifted into
// place, or a bit above the 24 data bits for anything outside the alphabet ("=", white space,
// a bad character), so one test per group finds them all.
constexpr uint32_t kOutside = 1u << 24;
struct GroupTables {
    uint32_t at[4][256];
    constexpr GroupTables() : at() {
        for (int c = 0; c < 256; ++c) {
            uint8_t v = kDecode[static_cast<unsigned char>(c)];
            for (int k = 0; k < 4; ++k)
                at[k][c] = v == kInvalid ? kOutside : static_cast<uint32_t>(v) << (18 - 6 * k);
        }
    }
};
constexpr GroupTables kGroups;

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The text from a group that is not four alphabet characters: the data ends at the first "="
// or before trailing white space; anything else outside the alphabet is an error.
long decodeTail(const unsigned char* in, const unsigned char* end, unsigned char* out, unsigned char* dst,
                size_t cap) {
    const unsigned char* dataEnd = static_cast<const unsigned char*>(std::memchr(in, '=', static_cast<size_t>(end - in)));
    if (!dataEnd) {
        dataEnd = end;
        while (dataEnd > in && isAsciiSpace(static_cast<char>(dataEnd[-1]))) --dataEnd;
    }
    size_t chars = static_cast<size_t>(dataEnd - in);
    size_t tail = chars % 4;
    // A one-character tail carries no whole byte.
    size_t need = static_cast<size_t>(out - dst) + chars / 4 * 3 + (tail >= 2 ? tail - 1 : 0);
    if (need + 1 > cap) return -1;
    uint32_t bad = 0;
    for (; dataEnd - in >= 4; in += 4) {
        uint32_t v = kGroups.at[0][in[0]] | kGroups.at[1][in[1]] | kGroups.at[2][in[2]] | kGroups.at[3][in[3]];
        bad |= v;
        *out++ = static_cast<unsigned char>(v >> 16);
        *out++ = static_cast<unsigned char>(v >> 8);
        *out++ = static_cast<unsigned char>(v);
    }
    if (tail) {
        uint32_t v = 0;
        for (size_t k = 0; k < tail; ++k) v |= kGroups.at[k][in[k]];
        bad |= v;
        if (tail >= 2) *out++ = static_cast<unsigned char>(v >> 16);
        if (tail == 3) *out++ = static_cast<unsigned char>(v >> 8);
    }
    *out = '\0';
    if (bad & kOutside) return -1;
    return static_cast<long>(out - dst);
}

// One pass, four characters at a time, until a group holds a character outside the alphabet
// (the padding, trailing white space or an error), which the tail then settles.
long decodeInto(const unsigned char* in, size_t n, unsigned char* dst, size_t cap) {
    const unsigned char* const end = in + n;
    unsigned char* out = dst;
    const size_t fit = (cap - 1) / 3;  // whole groups that leave room for the terminator
    const size_t groups = n / 4 < fit ? n / 4 : fit;
    for (size_t g = 0; g < groups; ++g, in += 4, out += 3) {
        uint32_t v = kGroups.at[0][in[0]] | kGroups.at[1][in[1]] | kGroups.at[2][in[2]] | kGroups.at[3][in[3]];
        if (v & kOutside) break;
        out[0] = static_cast<unsigned char>(v >> 16);
        out[1] = static_cast<unsigned char>(v >> 8);
        out[2] = static_cast<unsigned char>(v);
    }
    return decodeTail(in, end, out, dst, cap);
}

// The rest of a text from a group boundary, appended to out in one piece.
bool appendDecoded(const unsigned char* in, const unsigned char* end, std::string& out) {
    const size_t base = out.size();
    const size_t cap = static_cast<size_t>(end - in) / 4 * 3 + 3;
    out.resize(base + cap);
    long n = decodeInto(in, static_cast<size_t>(end - in), reinterpret_cast<unsigned char*>(&out[base]), cap);
    if (n < 0) return false;
    out.resize(base + static_cast<size_t>(n));
    return true;
}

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
    return decodeInto(reinterpret_cast<const unsigned char*>(text), n, dst, cap);
}

std::string base64EncodeText(const std::string& bytes) {
    std::string out(base64_enc_len(bytes.size()) + 1, '\0');
    size_t n = base64_encode(&out[0], reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    out.resize(n);
    return out;
}

bool base64DecodeText(const std::string& text, std::string& out) {
    // Sized once and decoded in blocks through a small buffer, so the output is never zero-filled.
    constexpr size_t kBlockChars = 4096;
    constexpr size_t kBlockBytes = kBlockChars / 4 * 3;
    unsigned char block[kBlockBytes + 1];
    out.clear();
    out.reserve(text.size() / 4 * 3 + 4);  // what the last piece asks for at most
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = in + text.size();
    while (static_cast<size_t>(end - in) > kBlockChars) {
        long n = decodeInto(in, kBlockChars, block, sizeof block);
        if (n != static_cast<long>(kBlockBytes)) break;  // padding, white space or an error: settled below
        out.append(reinterpret_cast<const char*>(block), kBlockBytes);
        in += kBlockChars;
    }
    if (!appendDecoded(in, end, out)) {
        out.clear();
        return false;
    }
    return true;
}
