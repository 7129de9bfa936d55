/*
 * Checks how DataConverter turns boxed engine values into plain C++ values, and plain values or
 * text back into boxes. A table of boxes goes through the readers to pin which box type answers
 * which reader. Later tests cover the limits of integer width, the text overloads that can answer
 * null, dictionary copies, and in-place replacing and splitting of strings. The tests share no
 * state beyond the constant table, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/data/DataConverter.h"
#include "engine/core/RefArray.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class DataConverterTest : public EngineTest {};

// One boxed value and what each reader answers for it.
struct BoxCase {
    // Streamed into the failure text, since all rows share the same assertions and the line alone
    // would not tell which box failed.
    const char* label;
    // A function rather than a finished object: the table has static storage, and this way the box
    // is created inside the running test.
    RefObject* (*make)();
    const char* asString;
    int asInt;
    float asFloat;
    double asDouble;
    bool asBool;
};

// Number and bool boxes answer just their own reader, so int 7 reads as 0.0 through toFloat.
// String boxes are parsed for the numeric readers: "12abc" gives 12 from its leading digits,
// "-3.75" truncates to -3. The bool reader matches words, not numbers, so "yes" is true while its
// number is 0.
const BoxCase kBoxes[] = {
    {"null", [] { return static_cast<RefObject*>(nullptr); }, "", 0, 0.0f, 0.0, false},
    {"int 7", [] { return static_cast<RefObject*>(IntValue::create(7)); }, "", 7, 0.0f, 0.0, false},
    {"float 2.5", [] { return static_cast<RefObject*>(FloatValue::create(2.5f)); }, "", 0, 2.5f, 0.0, false},
    {"double 2.5", [] { return static_cast<RefObject*>(DoubleValue::create(2.5)); }, "", 0, 0.0f, 2.5, false},
    {"bool true", [] { return static_cast<RefObject*>(BoolValue::create(true)); }, "", 0, 0.0f, 0.0, true},
    {"string 12abc", [] { return static_cast<RefObject*>(StringValue::create("12abc")); }, "12abc", 12, 12.0f, 12.0,
     false},
    {"string -3.75", [] { return static_cast<RefObject*>(StringValue::create("-3.75")); }, "-3.75", -3, -3.75f, -3.75,
     false},
    {"string yes", [] { return static_cast<RefObject*>(StringValue::create("yes")); }, "yes", 0, 0.0f, 0.0, true},
    {"string 1", [] { return static_cast<RefObject*>(StringValue::create("1")); }, "1", 1, 1.0f, 1.0, true},
    {"string TRUE", [] { return static_cast<RefObject*>(StringValue::create("TRUE")); }, "TRUE", 0, 0.0f, 0.0, false},
    {"string 0x10", [] { return static_cast<RefObject*>(StringValue::create("0x10")); }, "0x10", 0, 0.0f, 0.0, false},
    {"dictionary", [] { return static_cast<RefObject*>(RefDict::create()); }, "", 0, 0.0f, 0.0, false},
};

TEST_F(DataConverterTest, EachReaderIsStrictAboutTheBox) {
    for (const auto& c : kBoxes) {
        RefObject* box = c.make();
        EXPECT_EQ(DataConverter::toString(box), c.asString) << c.label;
        EXPECT_EQ(DataConverter::toInt(box), c.asInt) << c.label;
        EXPECT_EQ(DataConverter::toFloat(box), c.asFloat) << c.label;
        EXPECT_EQ(DataConverter::toDouble(box), c.asDouble) << c.label;
        EXPECT_EQ(DataConverter::toBool(box), c.asBool) << c.label;
        // The result is dereferenced even for the null box, so this overload must return an object
        // in all rows. "TRUE" gives a false object here, whereas the std::string overload answers
        // null for unknown text.
        EXPECT_EQ(DataConverter::toBoolObject(box)->value(), c.asBool) << c.label;
    }
}

// 4294967297 is 2^32 + 1. Keeping the low 32 bits would give a plausible 1, so toInt has to clamp
// to INT_MAX instead.
TEST_F(DataConverterTest, LargeIntegersKeepTheirValueOrSaturate) {
    IntValue* big = IntValue::create(4294967297LL);
    EXPECT_EQ(DataConverter::toInt64(big), 4294967297LL);
    EXPECT_EQ(DataConverter::toInt(big), INT_MAX);
    // 16777217 is 2^24 + 1, the first integer a float cannot hold. Parsing through a float would
    // give 16777216.
    EXPECT_EQ(DataConverter::toInt64(StringValue::create("16777217")), 16777217);
    EXPECT_EQ(DataConverter::toInt(StringValue::create("-99999999999")), INT_MIN);
}

TEST_F(DataConverterTest, BoolTextIsOneOfSixOrNothing) {
    struct Case {
        const char* text;
        // An int because the result has three states: null means "not a bool text" and must stay
        // distinct from false. The match is exact, so other case or a leading space gives null.
        int expected;  // 1 true, 0 false, -1 null
    } cases[] = {{"true", 1}, {"1", 1}, {"yes", 1}, {"false", 0}, {"0", 0}, {"no", 0},
                 {"True", -1}, {"YES", -1}, {"", -1}, {"2", -1}, {" true", -1}};
    for (const auto& c : cases) {
        BoolValue* b = DataConverter::toBoolObject(std::string(c.text));
        EXPECT_EQ(b ? (b->value() ? 1 : 0) : -1, c.expected) << c.text;
    }
}

TEST_F(DataConverterTest, NumbersBecomePrintfText) {
    EXPECT_EQ(DataConverter::toStringObject(42)->value(), "42");
    EXPECT_EQ(DataConverter::toStringObject(4294967297LL)->value(), "4294967297");
    EXPECT_EQ(DataConverter::toStringObject(2.5f)->value(), "2.500000");
    EXPECT_EQ(DataConverter::toStringObject(0.1)->value(), "0.100000");
    // The overloads must tell bool from int, or this would print "1".
    EXPECT_EQ(DataConverter::toStringObject(true)->value(), "true");
    // A string literal converts to bool more readily than to std::string, so without a const char*
    // overload this call would give "true".
    EXPECT_EQ(DataConverter::toStringObject("text")->value(), "text");
    EXPECT_EQ(DataConverter::toStringObject(std::string("more"))->value(), "more");
    EXPECT_EQ(DataConverter::toIntObject(std::string("-8 units"))->value(), -8);
    EXPECT_EQ(DataConverter::toFloatObject(std::string("0.5"))->value(), 0.5f);
    EXPECT_EQ(DataConverter::toDoubleObject(std::string("1e2"))->value(), 100.0);
    EXPECT_EQ(DataConverter::toIntObject(StringValue::create("9"))->value(), 9);
}

TEST_F(DataConverterTest, CopiedDictionarySharesValuesAndKeepsOrder) {
    RefDict* source = RefDict::create();
    StringValue* shared = StringValue::create("v");
    source->set("b", shared);
    source->set("a", IntValue::create(1));
    RefDict* copy = DataConverter::copyDictionary(source);
    ASSERT_NE(copy, source);
    // "b" was inserted before "a", so a copy that sorted its keys would fail here.
    EXPECT_EQ(copy->keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(copy->get("b"), shared);
    // Removing from the source after the copy shows that the key sets are separate, although the
    // value objects are the same pointers.
    source->remove("a");
    EXPECT_TRUE(copy->has("a"));
    // A null source gives an empty dictionary, which callers can use without a check.
    EXPECT_EQ(DataConverter::copyDictionary(nullptr)->count(), 0u);
}

// The first row would not end if inserted text were searched again, because "unenc.plist" itself
// contains ".plist". The match at index 1 is replaced by 11 characters, so the search goes on at
// index 12 and finds the second ".plist". An empty pattern leaves the text as it is.
TEST_F(DataConverterTest, ReplaceResumesAfterEachReplacement) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"a.plist.plist", ".plist", "unenc.plist", "aunenc.plistunenc.plist"},
        {"aaa", "a", "aa", "aaaaaa"},  // the inserted text is not scanned again
        {"abc", "", "x", "abc"},
        {"abcabc", "bc", "", "aa"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        DataConverter::replaceString(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

// The number of pieces is the number of separators plus one: "a,,b," has three commas and gives
// four pieces. Empty text therefore gives one empty piece, and an empty separator returns the
// whole text as one piece.
TEST_F(DataConverterTest, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(DataConverter::splitString("a,,b,", ","), (V{"a", "", "b", ""}));
    EXPECT_EQ(DataConverter::splitString("", ","), (V{""}));
    EXPECT_EQ(DataConverter::splitString("a::b", "::"), (V{"a", "b"}));
    EXPECT_EQ(DataConverter::splitString("a,b", ""), (V{"a,b"}));
}

}  // namespace
