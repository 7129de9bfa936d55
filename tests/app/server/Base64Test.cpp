/*
 * Checks base64 encoding and decoding at two levels: the string helpers base64EncodeText and
 * base64DecodeText, and the raw base64_decode, which writes into a caller's buffer and returns a
 * byte count or -1. Small fixed tables pin the exact output and the tolerated or refused texts.
 * Generated data then pushes the same rules past the length where decoding moves on to another
 * block. The tests share no state beyond the constant vector table and the byte generator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/server/Base64.h"

namespace {

struct Vector {
    const char* plain;
    const char* encoded;
};
const Vector kRfc4648[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
    {"ab", "YWI="},   {"a", "YQ=="},
};

}  // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    for (const auto& v : kRfc4648) {
        std::string plain = v.plain;
        // The computed length includes the padding but no terminator: "f" is 1 byte and must give
        // 4, the length of "Zg==".
        EXPECT_EQ(base64_enc_len(plain.size()), std::string(v.encoded).size()) << v.plain;
        EXPECT_EQ(base64EncodeText(plain), v.encoded);
        std::string back;
        ASSERT_TRUE(base64DecodeText(v.encoded, back)) << v.encoded;
        EXPECT_EQ(back, plain);
    }
}

TEST(Base64, AllByteValuesRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Lengths 0 to 3 meet every remainder of a division by three, so each padding form occurs; 255
    // ends on a full group and 256 leaves one byte over, after all byte values were used.
    for (size_t len : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(255), size_t(256)}) {
        std::string part = bytes.substr(0, len);
        std::string back;
        ASSERT_TRUE(base64DecodeText(base64EncodeText(part), back));
        EXPECT_EQ(back, part) << len;
    }
}

struct DecodeCase {
    const char* name;
    std::string text;
    long expected;  // bytes, or -1 for an unusable text
    std::string bytes;
};

TEST(Base64, DecodesEdgeCasesWithinTheBuffer) {
    // Four characters carry three bytes. In "YWJjY" the fifth character holds just 6 bits, less
    // than a byte, so it is dropped and 3 bytes remain.
    const DecodeCase cases[] = {
        {"no padding", "YWI", 2, "ab"},
        {"stops at first pad", "YQ==YWJj", 1, "a"},
        {"only pad", "=", 0, ""},
        {"only pads", "==", 0, ""},
        {"one-character tail", "YWJjY", 3, "abc"},
        {"trailing newline", "YWJj\r\n", 3, "abc"},
        {"high byte", std::string("YW\x80j"), -1, ""},
        {"space inside", "YW Jj", -1, ""},
        {"empty", "", 0, ""},
    };
    for (const auto& c : cases) {
        // The 0xAA filling makes the terminator check below meaningful: a zero after the data must
        // have been written by the decoder.
        std::vector<unsigned char> out(base64_dec_len(c.text.data(), c.text.size()) + 8, 0xAA);
        long n = base64_decode(c.text.data(), c.text.size(), out.data(), out.size());
        EXPECT_EQ(n, c.expected) << c.name;
        if (n >= 0) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n)), c.bytes) << c.name;
            EXPECT_EQ(out[static_cast<size_t>(n)], 0) << c.name << ": terminator";
        }
    }
}

TEST(Base64, DecodeLengthNeverGoesNegative) {
    EXPECT_EQ(base64_dec_len("YQ==", 4), 1u);
    EXPECT_EQ(base64_dec_len("=", 1), 0u);
    EXPECT_EQ(base64_dec_len("==", 2), 0u);
    EXPECT_EQ(base64_dec_len("", 0), 0u);
    // A null text counts as empty even when a length of 5 comes with it.
    EXPECT_EQ(base64_dec_len(nullptr, 5), 0u);
}

TEST(Base64, RefusesABufferTooSmallInsteadOfOverrunning) {
    unsigned char out[4];
    EXPECT_EQ(base64_decode("YWJj", 4, out, 3), -1);  // 3 bytes + NUL do not fit in 3
    // Four is the exact fit, three decoded bytes and the terminator.
    EXPECT_EQ(base64_decode("YWJj", 4, out, 4), 3);
    EXPECT_EQ(base64_decode("YWJj", 4, out, 0), -1);
}

namespace {

std::string bytesOf(size_t n) {
    std::string s(n, '\0');
    // 131 is odd, so the values repeat only after 256 bytes; the sequence starts 7, 138, 13. A
    // block dropped, doubled or shifted by a few bytes would show in the comparison.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return s;
}

struct LongCase {
    const char* name;
    std::string text;
    bool ok;
    std::string bytes;
};

}  // namespace

// The text decodes in blocks of a few thousand characters; every rule holds across them.
TEST(Base64, LongTextsKeepEveryRuleAcrossDecodingBlocks) {
    // 3069 bytes make 4092 characters, just short of 4096; 3072 make exactly 4096; 6145 is 3 *
    // 2048 + 1, so its text ends in two pads.
    const std::string b3069 = bytesOf(3069), b3072 = bytesOf(3072), b6145 = bytesOf(6145);
    const std::string t3069 = base64EncodeText(b3069);  // 4092 characters
    const std::string t6145 = base64EncodeText(b6145);  // padded, 8196 characters
    std::string badAt4096 = t6145, badAt4100 = t6145, spaceAt5000 = t6145;
    // Index 4096 is the first character after 4096 others, while 4100 lies a little further in.
    // Both are refused although thousands of good characters came before.
    badAt4096[4096] = '*';
    badAt4100[4100] = '\x80';
    spaceAt5000[5000] = ' ';
    const LongCase cases[] = {
        {"one whole block", base64EncodeText(b3072), true, b3072},
        {"padded after two blocks", t6145, true, b6145},
        {"white space across a block end", t3069 + std::string(40, ' ') + "\r\n", true, b3069},
        {"pad in the first block, then anything", t3069 + "==" + std::string(6000, '#'), true, b3069},
        {"bad character opening a block", badAt4096, false, ""},
        {"bad character inside a block", badAt4100, false, ""},
        {"space inside a later block", spaceAt5000, false, ""},
        {"white space, then data again", t3069 + std::string(40, ' ') + "YWJj", false, ""},
    };
    for (const auto& c : cases) {
        // The old content shows that a refused text also clears the output, since the expected
        // bytes are then empty.
        std::string out = "stale";
        EXPECT_EQ(base64DecodeText(c.text, out), c.ok) << c.name;
        EXPECT_EQ(out, c.bytes) << c.name;
        // A buffer as long as the text is enough: 4096 characters need 3072 bytes and one for the
        // terminator.
        std::vector<unsigned char> buffer(c.text.size());
        long n = base64_decode(c.text.data(), c.text.size(), buffer.data(), buffer.size());
        EXPECT_EQ(n, c.ok ? static_cast<long>(c.bytes.size()) : -1) << c.name;
    }
}
