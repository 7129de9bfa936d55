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
    EXPECT_EQ(base64_dec_len(nullptr, 5), 0u);
}

TEST(Base64, RefusesABufferTooSmallInsteadOfOverrunning) {
    unsigned char out[4];
    EXPECT_EQ(base64_decode("YWJj", 4, out, 3), -1);  // 3 bytes + NUL do not fit in 3
    EXPECT_EQ(base64_decode("YWJj", 4, out, 4), 3);
    EXPECT_EQ(base64_decode("YWJj", 4, out, 0), -1);
}
