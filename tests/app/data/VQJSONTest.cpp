/*
 * Checks how JSON text becomes a tree of nodes and how the typed getters answer for members of
 * each kind. One shared reply feeds a table of expected answers, and separate tests cover wide
 * integers, lookup by position, node lifetime, rejected input, escapes and number formatting. Most
 * getters take a default, and the tests choose defaults that differ from the expected answer
 * wherever the two could be confused. Unreadable text yields no object when creating one, but
 * leaves an existing object without a tree when it parses again.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/GermanLocale.h"
#include "app/data/VQJSON.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Log.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The order of members matters: tests read positions 0, 20 and 21, so a new member belongs at the
// end. The last two keys differ only in case.
const char* const kReply = R"({
    "s": "12abc", "n": 3.9, "neg": -3.9, "i": 5, "f": 5.5, "t": true, "fa": false, "nu": null,
    "arr": [1, "x"], "obj": {"k": 1}, "S1": "1", "TRUE": "TRUE", "yes": "yes", "two": 2, "m1": -1,
    "half": 0.5, "big": 16777217, "big2": 4294967297, "exp": 1e3, "error_cd": 100000,
    "dup": 1, "DUP": 2
})";

// One key with the answer expected from the string, int, float and bool getters, all asked for the
// same member.
struct AccessorCase {
    const char* key;
    const char* asString;
    int asInt;
    float asFloat;
    bool asBool;
};

// Defaults: "D", -77, -7.5, true; a row that answers them read the default.
const AccessorCase kAccessors[] = {
    {"missing", "D", -77, -7.5f, true},
    {"s", "12abc", 12, 12.0f, false},
    {"n", "3.900000", 3, 3.9f, true},
    {"neg", "-3.900000", -3, -3.9f, false},
    {"i", "5", 5, 5.0f, true},
    {"f", "5.500000", 5, 5.5f, true},
    {"t", "true", 0, 0.0f, true},
    {"fa", "false", 0, 0.0f, false},
    {"nu", "D", 0, 0.0f, false},
    {"arr", "", 0, 0.0f, false},
    {"obj", "", 0, 0.0f, false},
    {"S1", "1", 1, 1.0f, true},
    {"TRUE", "TRUE", 0, 0.0f, false},
    {"yes", "yes", 0, 0.0f, false},
    {"two", "2", 2, 2.0f, true},
    {"m1", "-1", -1, -1.0f, false},
    {"half", "0.500000", 0, 0.5f, false},
    {"big", "16777217", 16777217, 16777216.0f, true},
    {"big2", "4294967297", INT_MAX, 4294967296.0f, true},
    {"exp", "1000", 1000, 1000.0f, true},
    {"ERROR_CD", "100000", 100000, 100000.0f, true},
    {"dup", "1", 1, 1.0f, true},
    {"DUP", "1", 1, 1.0f, true},  // two keys differing in case: the first in the document wins
};

class VQJSONTest : public EngineTest {};

TEST_F(VQJSONTest, AccessorsAnswerByTheMembersKind) {
    VQJSON* json = VQJSON::createWithJSONString(kReply);
    ASSERT_NE(json, nullptr);
    for (const auto& c : kAccessors) {
        // Null gives the default just like a missing key, but arrays and objects give empty text.
        // A fraction prints with six decimals, while 1e3 is a whole number and prints as 1000.
        EXPECT_EQ(json->getStringByKey(c.key, "D"), c.asString) << c.key;
        // The default is for missing keys only; a member that has no number in it reads as 0, and
        // that includes true. Fractions are cut towards zero, so -3.9 gives -3, and 4294967297
        // stops at INT_MAX where keeping the low 32 bits would give 1.
        EXPECT_EQ(json->getIntegerByKey(c.key, -77), c.asInt) << c.key;
        // A float holds 24 significant bits, so 16777217 comes back as 16777216 while the int
        // getter keeps it exact.
        EXPECT_EQ(json->getFloatByKey(c.key, -7.5f), c.asFloat) << c.key;
        // In these rows a number is true from 1 upwards, so 0.5 and -1 are false. Text is
        // stricter: "1" is true, but "12abc", "yes" and even "TRUE" are not.
        EXPECT_EQ(json->getBoolByKey(c.key, true), c.asBool) << c.key;
        // The wrapped integer is 64 bits wide, so it is compared with the 64-bit getter. For big2
        // it holds 4294967297, where the int column says INT_MAX.
        EXPECT_EQ(json->getIntegerObjectByKey(c.key, -77)->value(), json->getInteger64ByKey(c.key, -77)) << c.key;
        EXPECT_EQ(json->getFloatObjectByKey(c.key, -7.5f)->value(), c.asFloat) << c.key;
        EXPECT_EQ(json->getBoolObjectByKey(c.key, true)->value(), c.asBool) << c.key;
    }
}

TEST_F(VQJSONTest, IdsAbove24BitsSurviveExactly) {
    VQJSON* json = VQJSON::createWithJSONString(R"({"a": 16777217, "b": 4294967297, "c": -4294967297,
                                                    "d": 9007199254740993, "e": "4294967297"})");
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->getInteger64ByKey("a"), 16777217);
    EXPECT_EQ(json->getInteger64ByKey("b"), 4294967297LL);
    EXPECT_EQ(json->getInteger64ByKey("c"), -4294967297LL);
    // The narrow getter clamps at the lower end too; the low 32 bits of this value alone would
    // read as -1.
    EXPECT_EQ(json->getIntegerByKey("c"), INT_MIN);
    EXPECT_EQ(json->getInteger64ByKey("d"), 9007199254740993LL);  // 2^53 + 1, beyond a double
    EXPECT_EQ(json->getStringByKey("d"), "9007199254740993");
    // Digits inside quotes are converted at full width as well, not by way of an int or a float.
    EXPECT_EQ(json->getInteger64ByKey("e"), 4294967297LL);
    EXPECT_EQ(json->getIntegerObjectByKey("b")->value(), 4294967297LL);
}

TEST_F(VQJSONTest, ArraysAndObjectsAreReachedByKeyAndPosition) {
    VQJSON* json = VQJSON::createWithJSONString(kReply);
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->getArrayByKey("s"), nullptr);
    EXPECT_EQ(json->getArrayByKey("missing"), nullptr);
    // Keys match without regard to case, so ARR finds the member written as arr.
    VQJSON* arr = json->getArrayByKey("ARR");
    ASSERT_NE(arr, nullptr);
    // Only the node that was parsed itself carries this flag; one reached through a parent does
    // not.
    EXPECT_FALSE(arr->getBaseJsonFlg());
    EXPECT_EQ(arr->getDataSize(), 2u);
    // Access by position does not convert: element 0 is the number 1 and reads as empty text,
    // though the getter by key would print a number. A position past the end also gives an empty
    // value object, not null.
    EXPECT_EQ(arr->getStringObjectByIndex(0)->value(), "");
    EXPECT_EQ(arr->getStringObjectByIndex(1)->value(), "x");
    EXPECT_EQ(arr->getStringObjectByIndex(2)->value(), "");
    EXPECT_EQ(arr->getKeyNameByIndex(1)->value(), "");
    EXPECT_EQ(arr->getJSONByIndex(2), nullptr);
    // Despite its name the getter returns objects as well as arrays.
    EXPECT_EQ(json->getArrayByKey("obj")->getIntegerByKey("K"), 1);

    EXPECT_EQ(json->getKeyNameByIndex(0)->value(), "s");
    EXPECT_EQ(json->getKeyNameByIndex(99)->value(), "");
    RefArray* keys = json->getAllKeys();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->count(), json->getDataSize());
    // The list of keys keeps both spellings in document order, even though a lookup reaches only
    // the first of them.
    EXPECT_EQ(keys->atAs<StringValue>(20)->value(), "dup");
    EXPECT_EQ(keys->atAs<StringValue>(21)->value(), "DUP");
    // An object with no members gives null and not an empty list, so callers have to check before
    // using it.
    EXPECT_EQ(VQJSON::createWithJSONString("{}")->getAllKeys(), nullptr);
    EXPECT_EQ(VQJSON::createWithJSONString("[]")->getDataSize(), 0u);
}

TEST_F(VQJSONTest, BorrowedNodeOutlivesItsOwner) {
    const long before = RefObject::liveObjects();
    {
        // The inner pool drains before the final count, so temporaries made by the getters are not
        // mistaken for leaks.
        PoolScope pool;
        auto* owner = new VQJSON();
        ASSERT_TRUE(owner->initWithJSONString(R"({"unit": {"hp": 1200, "name": "Aria"}})"));
        EXPECT_TRUE(owner->getBaseJsonFlg());
        VQJSON* unit = owner->getArrayByKey("unit");
        // This reference keeps the node alive, but not its owner. After clear and release the node
        // must still be able to read its data, so it needs its own hold on the parsed tree.
        unit->retain();
        owner->clear();
        EXPECT_EQ(owner->getDataSize(), 0u);
        owner->release();
        EXPECT_EQ(unit->getIntegerByKey("hp"), 1200);
        EXPECT_EQ(unit->getStringByKey("name"), "Aria");
        unit->release();
    }
    EXPECT_EQ(RefObject::liveObjects(), before);
}

TEST_F(VQJSONTest, UnreadableTextAndFilesGiveNull) {
    EXPECT_EQ(VQJSON::createWithJSONString(""), nullptr);
    // The whole text has to be one JSON value; a valid start followed by something else is
    // refused.
    EXPECT_EQ(VQJSON::createWithJSONString("{\"a\":1} trailing"), nullptr);
    EXPECT_EQ(VQJSON::createWithJSONString("{\"a\":NaN}"), nullptr);
    EXPECT_EQ(VQJSON::createWithJSON(JsonNode()), nullptr);
    EXPECT_EQ(VQJSON::createWithDataFromFile("data/missing.json"), nullptr);
    env.writeAsset("data/bad.json", "{oops");
    EXPECT_EQ(VQJSON::createWithDataFromFile("data/bad.json"), nullptr);
    env.writeAsset("data/good.json", R"({"error_cd": 100000})");
    VQJSON* good = VQJSON::createWithDataFromFile("data/good.json");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getIntegerByKey("error_cd"), 100000);
}

TEST_F(VQJSONTest, ParseReplacesTheTree) {
    VQJSON* json = VQJSON::create();
    EXPECT_EQ(json->getDataSize(), 0u);
    json->parse(R"({"a": 1})");
    EXPECT_EQ(json->getIntegerByKey("a"), 1);
    // A null path changes nothing, while unreadable text below discards the old tree. After that
    // every lookup falls back to its default.
    json->parseFromFile(nullptr);
    EXPECT_EQ(json->getIntegerByKey("a"), 1);
    json->parse("not json");
    EXPECT_FALSE(json->getJsonData().valid());
    EXPECT_EQ(json->getIntegerByKey("a", 9), 9);
}

TEST_F(VQJSONTest, EscapedTextIsDecodedOnlyWhenAsked) {
    VQJSON* json = VQJSON::createWithJSONString(
        R"({"name": "caf\u00e9", "path": "a\\b", "nul": "null", "bad": "\ud83dx", "none": "NULL"})");
    ASSERT_NE(json, nullptr);
    // The plain getter hands back the escape as the characters stand in the document: a backslash,
    // u and four digits.
    EXPECT_EQ(json->getStringByKey("name"), "caf\\u00e9");
    // The last argument asks for decoding, which turns U+00E9 into the two bytes C3 A9.
    EXPECT_EQ(json->getStringObjectByKey("name", "", true)->value(), "caf\xC3\xA9");
    EXPECT_EQ(json->getStringObjectByKey("path", "", true)->value(), "a\\b");
    // The quoted word null is ordinary text in either case and must not be taken for a JSON null.
    EXPECT_EQ(json->getStringObjectByKey("nul", "", true)->value(), "null");
    EXPECT_EQ(json->getStringObjectByKey("none", "", true)->value(), "NULL");
    // A high surrogate needs a low one right after it. Here an x follows, so decoding fails and
    // the whole text reads as empty, without a partial result.
    EXPECT_EQ(json->getStringObjectByKey("bad", "", true)->value(), "");
    EXPECT_EQ(json->getStringObjectByKey("bad", "", false)->value(), "\\ud83dx");
    EXPECT_EQ(json->getStringObjectByKey("missing", "dflt", true)->value(), "dflt");
}

// When ok is false, decoded is null and is not looked at.
struct EscapeCase {
    const char* text;
    bool ok;
    const char* decoded;
};

TEST(UnicodeEscapes, DecodeToUtf8OrFailWhole) {
    // A surrogate pair joins into one code point: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
    // 0x1F600, which takes four bytes. An escape takes exactly four hex digits, so the bc after
    // 0041 stays as text, and other escapes pass through untouched.
    const EscapeCase cases[] = {
        {"\\u00e9", true, "\xC3\xA9"},
        {"\\u3042", true, "\xE3\x81\x82"},
        {"\\uD83D\\uDE00", true, "\xF0\x9F\x98\x80"},
        {"\\u005c", true, "\\"},
        {"\\u0041bc", true, "Abc"},
        {"plain \\n", true, "plain \\n"},
        {"end\\", true, "end\\"},
        {"\\ud83d", true, ""},  // a pending high surrogate at the end is dropped
        {"\\ud83dx", false, nullptr},
        {"\\ud83d\\u0041", false, nullptr},
        {"\\ude00", false, nullptr},
        {"ab\\u00", false, nullptr},
        {"\\u00g0", false, nullptr},
    };
    for (const auto& c : cases) {
        // Seeded with a known word to show that a failed call leaves the output alone.
        std::string out = "unchanged";
        EXPECT_EQ(decode_unicode_escape_to_utf8(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.decoded : "unchanged") << c.text;
    }
}

// Zero literals with large exponents once read as huge negative numbers.
TEST_F(VQJSONTest, ZeroWithAnExponentReadsAsZeroThroughEveryGetter) {
    for (const char* text : {R"({"hp": 0e38})", R"({"hp": 0.0e300})", R"({"hp": -0e400})"}) {
        VQJSON* json = VQJSON::createWithJSONString(text);
        ASSERT_NE(json, nullptr) << text;
        // The default is -1 here, so a zero proves that the member was read.
        EXPECT_EQ(json->getIntegerByKey("hp", -1), 0) << text;
        EXPECT_EQ(json->getInteger64ByKey("hp", -1), 0) << text;
        EXPECT_EQ(json->getFloatByKey("hp", -1.0f), 0.0f) << text;
        EXPECT_FALSE(json->getBoolByKey("hp", true)) << text;
    }
    // A nonzero number this large is about 9.2e327, beyond the largest double at about 1.8e308,
    // and it makes the whole document unreadable.
    EXPECT_EQ(VQJSON::createWithJSONString(R"({"hp": 92233720368545807781e308})"), nullptr);
}

TEST_F(VQJSONTest, NumbersPrintTheSameUnderAGermanLocale) {
    // German writes a comma as the decimal sign. Locale-dependent calls would print 5,500000 and
    // stop reading 2.25 after the 2.
    GermanLocale german;
    if (!german.available()) GTEST_SKIP() << "no German locale on this machine";
    VQJSON* json = VQJSON::createWithJSONString(R"({"f": 5.5, "s": "2.25"})");
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->getStringByKey("f"), "5.500000");
    EXPECT_EQ(json->getFloatByKey("s"), 2.25f);
    // Literals outside the fast conversion's range go through the C locale as well.
    json = VQJSON::createWithJSONString(R"({"tiny": 1e-400, "sub": 2.5e-320})");
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(json->getDoubleByKey("tiny", -1.0), 0.0);
    // 2.5e-320 lies below the smallest normal double but can still be held as a subnormal, so it
    // must not collapse to zero as 1e-400 does.
    EXPECT_GT(json->getDoubleByKey("sub", -1.0), 0.0);
}

}  // namespace
