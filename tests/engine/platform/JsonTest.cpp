/*
 * Checks the JSON parser and the JsonNode views it hands out: number precision, string escapes,
 * member lookup, strictness, lifetime and depth. JsonDocument::create yields a document, or
 * nullptr for text that is not exactly one JSON value, and root, child and member then walk it
 * through views. A lookup that finds nothing gives an invalid view whose queries answer zero
 * values, so lookups can be chained without checks in between.
 */
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "support/EngineTest.h"

using namespace engine;

class JsonTest : public EngineTest {
protected:
    // Holds the documents created in a test, which is why none is released by hand; they go with
    // the fixture.
    PoolScope pool;
};

struct NumberCase {
    const char* literal;
    double asDouble;
    int64_t asInt64;
    // Tells how the literal is written, not its value: 1e3 is a whole number but has an exponent,
    // so this is false.
    bool integral;
};

TEST_F(JsonTest, NumbersKeepDoubleExactIntegerAndLiteralKind) {
    const int64_t kMax = std::numeric_limits<int64_t>::max();
    const int64_t kMin = std::numeric_limits<int64_t>::min();
    // The integer does not come from the double: 2^53 + 1 rounds to 9007199254740992 as a double
    // but stays 9007199254740993 as an int64. Fractions are cut toward zero, so -3.9 gives -3, and
    // values outside the int64 range stop at its ends, as 2^64 - 1 does at the maximum.
    const NumberCase cases[] = {
        {"3.9", 3.9, 3, false},
        {"-3.9", -3.9, -3, false},
        {"9007199254740993", 9007199254740992.0, 9007199254740993LL, true},  // 2^53 + 1
        {"1e3", 1000.0, 1000, false},
        {"-0", 0.0, 0, true},
        {"-0.0", 0.0, 0, false},
        {"16777217", 16777217.0, 16777217, true},  // beyond single precision
        {"0.1", 0.1, 0, false},
        {"-9223372036854775808", -9223372036854775808.0, kMin, true},
        {"18446744073709551615", 18446744073709551615.0, kMax, true},  // saturated
        {"1e300", 1e300, kMax, false},
        {"-1e300", -1e300, kMin, false},
        {"2.5e-320", 2.5e-320, 0, false},
    };
    for (const auto& c : cases) {
        JsonDocument* doc = JsonDocument::create(std::string("[") + c.literal + "]");
        ASSERT_NE(doc, nullptr) << c.literal;
        JsonNode n = doc->root().child(0);
        EXPECT_EQ(n.kind(), JsonKind::Number) << c.literal;
        EXPECT_EQ(n.asDouble(), c.asDouble) << c.literal;
        EXPECT_EQ(n.asInt64(), c.asInt64) << c.literal;
        EXPECT_EQ(n.isIntegralLiteral(), c.integral) << c.literal;
    }
}

// Texts a fuzz run found misread; each literal must give the correctly rounded double, or
// the whole text must fail.
struct ReadCase {
    // A std::string, since some rows contain NUL bytes that would end a C string early and hide
    // what follows.
    std::string text;
    bool parses;
    double hp;  // the value of "hp" when it parses
};

TEST_F(JsonTest, EveryNumberLiteralReadsAsItsCorrectlyRoundedDouble) {
    const std::string sixtyDigits = "123456789012345678901234567890123456789012345678901234567890";
    // The exponent alone does not decide the range. Sixty digits are about 1.2e59, so e308
    // overflows and e-100 gives 1.2e-41, while the same digits after "0." with e308 stay in range
    // at 1.2e307. Rows with a NUL pass their byte count: 10 is eight for the object, one for the
    // NUL and one for the x.
    const ReadCase cases[] = {
        {R"({"hp":0e38})", true, 0.0},
        {R"({"hp":0.0e300})", true, 0.0},
        {R"({"hp":-0e999})", true, 0.0},  // zero, however large its exponent
        {R"({"hp":0.000e+400})", true, 0.0},
        {"{\"hp\":" + sixtyDigits + "e308}", false, 0.0},  // beyond the double range
        {"{\"hp\":" + sixtyDigits + "e-100}", true, 1.2345678901234568e-41},
        {"{\"hp\":0." + sixtyDigits + "e308}", true, 1.2345678901234568e307},
        {R"({"hp":92233720368545807781e308})", false, 0.0},
        {R"({"hp":1e309})", false, 0.0},
        {R"({"hp":-1.8e308})", false, 0.0},
        {R"({"hp":1.7976931348623157e308})", true, 1.7976931348623157e308},
        {R"({"hp":1e-400})", true, 0.0},  // an underflow rounds to zero
        {R"({"hp":4.9406564584124654e-324})", true, 4.9406564584124654e-324},
        {R"({"hp":2.2250738585072011e-308})", true, 2.2250738585072011e-308},
        {R"({"hp":9007199254740993.0})", true, 9007199254740992.0},  // ties to even
        {R"({"hp":0.30000000000000004})", true, 0.30000000000000004},
        {std::string("{\"hp\":1}\0x", 10), false, 0.0},  // data hidden after a NUL
        {std::string("{\"hp\":1}\0", 9), false, 0.0},
        {std::string("{\"hp\":\"a\0b\"}", 12), false, 0.0},
        {"{\"hp\":1}\n", true, 1.0},
        {" \t\r\n{\"hp\":1} \t\r\n", true, 1.0},
        {"{\"hp\":1}\f", false, 0.0},  // not JSON white space
        {"\xEF\xBB\xBF{\"hp\":2}", true, 2.0},  // a byte order mark before the text
    };
    for (const auto& c : cases) {
        JsonDocument* doc = JsonDocument::create(c.text);
        ASSERT_EQ(doc != nullptr, c.parses) << c.text;
        if (!doc) continue;
        JsonNode hp = doc->root().member("hp");
        EXPECT_EQ(hp.asDouble(), c.hp) << c.text;
        // The int64 maximum is about 9.22e18, and casting a larger double is undefined in C++, so
        // rows above it expect the saturated maximum.
        EXPECT_EQ(hp.asInt64(), c.hp >= 9.3e18 ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(c.hp))
            << c.text;
    }
}

// Zero literals with exponents past the parser's own limit read as 0; the same text inside a
// string stays as written, and a text full of them parses whole.
TEST_F(JsonTest, ZeroLiteralsWithHugeExponentsReadAsZeroAndStringsStayAsWritten) {
    // The escaped quote does not end the string, so the 0e999 after it is still text and must
    // stay. The 1e2 beside the zeros shows that ordinary exponents still count.
    JsonDocument* doc = JsonDocument::create(R"({"s":"0e999 \" 0e999","a":[0e999,-0.0E+999,1e2],"t":"-0e400"})");
    ASSERT_NE(doc, nullptr);
    JsonNode root = doc->root();
    EXPECT_EQ(root.member("s").string(), "0e999 \" 0e999");
    EXPECT_EQ(root.member("t").string(), "-0e400");
    EXPECT_EQ(root.member("a").child(0).asDouble(), 0.0);
    // The sign needs signbit, because -0.0 compares equal to 0.0.
    EXPECT_TRUE(std::signbit(root.member("a").child(1).asDouble()));
    EXPECT_EQ(root.member("a").child(2).asDouble(), 100.0);

    std::string many = "[";
    for (int i = 0; i < 5000; ++i) many += i ? ",0e999" : "0e999";
    doc = JsonDocument::create(many + "]");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->root().count(), 5000u);
    EXPECT_EQ(doc->root().child(4999).asDouble(), 0.0);
}

TEST_F(JsonTest, MemberLookupIgnoresAsciiCaseAndTakesTheFirstMatch) {
    JsonDocument* doc = JsonDocument::create(
        R"({"Error_CD": 1, "error_cd": 2, "ERROR_CD": 3, "\u00c9t\u00e9": 4, "é": 5, "list": [{"Id": 7}]})");
    ASSERT_NE(doc, nullptr);
    JsonNode root = doc->root();
    const std::pair<const char*, int64_t> cases[] = {
        {"error_cd", 1}, {"ERROR_CD", 1}, {"eRRoR_cD", 1}, {"é", 5}, {"\\u00c9t\\u00e9", 4}, {"\\u00C9T\\u00E9", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(root.member(c.first).asInt64(), c.second) << c.first;
    EXPECT_EQ(root.member("error_cd").name(), "Error_CD");
    EXPECT_FALSE(root.member("É").valid()) << "only ASCII letters fold";
    EXPECT_FALSE(root.member("error").valid());
    EXPECT_FALSE(root.member("list").member("id").valid()) << "arrays have no members";
    EXPECT_EQ(root.member("list").child(0).member("ID").asInt64(), 7);
}

TEST_F(JsonTest, StringsDecodeStandardEscapesButKeepUnicodeEscapes) {
    const std::pair<const char*, std::string> cases[] = {
        {R"(["plain"])", "plain"},
        {R"(["a\\b"])", "a\\b"},
        {R"(["\u00e9"])", "\\u00e9"},
        {R"(["\\u0041"])", "\\u0041"},   // an escaped backslash before u0041
        {R"(["\\\u0041"])", "\\\\u0041"},  // escaped backslash, then a kept \u escape
        {R"(["q\"s\/t\tn\nr\rb\bf\f"])", "q\"s/t\tn\nr\rb\bf\f"},
        {R"(["\ud83c\udfae x"])", "\\ud83c\\udfae x"},
        {"[\"\xe6\x97\xa5\"]", "\xe6\x97\xa5"},
        {R"([""])", ""},
    };
    for (const auto& c : cases) {
        JsonDocument* doc = JsonDocument::create(c.first);
        ASSERT_NE(doc, nullptr) << c.first;
        JsonNode s = doc->root().child(0);
        EXPECT_EQ(s.kind(), JsonKind::String) << c.first;
        EXPECT_EQ(s.string(), c.second) << c.first;
        EXPECT_EQ(s.textLength(), c.second.size()) << c.first;
    }
}

TEST_F(JsonTest, StrictParsingRefusesAnythingButOneJsonText) {
    const char* cases[] = {
        "",
        "   ",
        "{} x",
        "{}{}",
        "[1,]",
        "{\"a\":1,}",
        "// note\n{}",
        "/* note */ {}",
        "{} // note",
        "NaN",
        "[Infinity]",
        "[-Infinity]",
        "{'a':1}",
        "[01]",
        "[\"\\u12\"]",
        "[\"\\uZZZZ\"]",
        "[\"\\x41\"]",
        "[\"raw\ttab\"]",
        "[\"unterminated]",
        "{\"a\" 1}",
        "[1 2]",
        "tru",
    };
    for (const char* c : cases) EXPECT_EQ(JsonDocument::create(c), nullptr) << c;
    EXPECT_TRUE(Log::contains("parse failed"));
    // A value of any kind may stand at the top, not just an object or array, with white space
    // around it.
    for (const char* ok : {"0", "\"s\"", "null", " [true, false] ", "{}"})
        EXPECT_NE(JsonDocument::create(ok), nullptr) << ok;
}

TEST_F(JsonTest, TreeKeepsKindsNamesAndDocumentOrder) {
    JsonDocument* doc =
        JsonDocument::create(R"({"z": null, "a": true, "m": false, "s": "t", "n": 1, "arr": [3, "x", {}], "o": {}})");
    ASSERT_NE(doc, nullptr);
    JsonNode root = doc->root();
    EXPECT_EQ(root.kind(), JsonKind::Object);
    EXPECT_FALSE(root.hasName());
    // The names are not in alphabetical order, so a container that sorts its keys would fail the
    // check by position.
    const std::pair<const char*, JsonKind> expected[] = {
        {"z", JsonKind::Null},   {"a", JsonKind::True},   {"m", JsonKind::False},  {"s", JsonKind::String},
        {"n", JsonKind::Number}, {"arr", JsonKind::Array}, {"o", JsonKind::Object},
    };
    ASSERT_EQ(root.count(), std::size(expected));
    for (size_t i = 0; i < root.count(); ++i) {
        EXPECT_EQ(root.child(i).name(), expected[i].first);
        EXPECT_TRUE(root.child(i).hasName());
        EXPECT_EQ(root.child(i).kind(), expected[i].second) << expected[i].first;
    }
    JsonNode arr = root.member("arr");
    ASSERT_EQ(arr.count(), 3u);
    EXPECT_FALSE(arr.child(1).hasName());
    EXPECT_EQ(arr.child(1).name(), "");
    EXPECT_EQ(arr.child(1).string(), "x");
    EXPECT_FALSE(arr.child(3).valid());

    // Queries on the wrong kind or an empty view answer zero values.
    JsonNode none = root.member("missing");
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.count(), 0u);
    EXPECT_EQ(none.asInt64(), 0);
    EXPECT_EQ(none.string(), "");
    EXPECT_FALSE(none.child(0).valid());
    EXPECT_EQ(root.member("s").asDouble(), 0.0);
    EXPECT_EQ(root.member("n").string(), "");
    EXPECT_EQ(root.member("n").count(), 0u);
}

TEST_F(JsonTest, ViewsKeepTheirDocumentAlive) {
    long before = RefObject::liveObjects();
    JsonNode kept;
    {
        PoolScope inner;
        JsonDocument* doc = JsonDocument::create(R"({"data": {"name": "kept alive"}})");
        ASSERT_NE(doc, nullptr);
        kept = doc->root().member("data").member("name");
    }  // the pool let go of the document
    // Just the document is left over: the view adds nothing to the count, and a view of one nested
    // string is enough to hold the whole tree.
    EXPECT_EQ(RefObject::liveObjects(), before + 1);
    EXPECT_EQ(kept.string(), "kept alive");
    kept = JsonNode();
    EXPECT_EQ(RefObject::liveObjects(), before);
}

TEST_F(JsonTest, DeepNestingNeitherOverflowsNorCrashes) {
    // Deep enough to exhaust a typical stack if parsing or destruction recursed once per level.
    const size_t depth = 200000;
    std::string balanced = std::string(depth, '[') + std::string(depth, ']');
    JsonDocument* doc = JsonDocument::create(balanced);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->root().child(0).child(0).kind(), JsonKind::Array);
    // This text fails only after 200000 arrays are open, so giving up must cope with the depth
    // too. With braces the second character already fails, as a member name has to come there.
    EXPECT_EQ(JsonDocument::create(std::string(depth, '[')), nullptr);
    EXPECT_EQ(JsonDocument::create(std::string(depth, '{')), nullptr);
}

TEST_F(JsonTest, FilesAreReadThroughTheSearchPaths) {
    env.writeAsset("data/master.json", R"({"id": 12})");
    JsonDocument* doc = JsonDocument::createFromFile("data/master.json");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->root().member("id").asInt64(), 12);
    // A missing file and a malformed one both give nullptr, so the result alone does not tell them
    // apart.
    EXPECT_EQ(JsonDocument::createFromFile("data/missing.json"), nullptr);
    env.writeAsset("data/broken.json", "{");
    EXPECT_EQ(JsonDocument::createFromFile("data/broken.json"), nullptr);
}
