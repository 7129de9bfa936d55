/*
 * Checks number parsing and formatting that must give the same result whatever the process locale
 * is. Parsing takes the longest leading number, ignores what follows and clamps values that are
 * out of range. Formatting follows printf, but formats supplied by a caller are checked first, so
 * that a conversion without a matching argument is not carried out. The functions are called
 * directly on tables of cases, with no engine environment; the German locale test alone changes
 * process state.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include "app/GermanLocale.h"
#include "app/data/NumberText.h"

namespace {

struct IntegerCase {
    const char* text;
    int64_t expected;
};

// Reading stops at the first character that cannot continue a decimal integer, so "0x1F" gives the
// 0 before the x and "1e5" gives 1. One past INT64_MAX clamps rather than wrapping to a negative
// number.
TEST(NumberText, LeadingIntegerIsDecimalOnlyAndSaturates) {
    const IntegerCase cases[] = {
        {"12abc", 12},
        {"  -42", -42},
        {"+7", 7},
        {"", 0},
        {"abc", 0},
        {"0x1F", 0},  // no hex
        {"3.9", 3},
        {"1e5", 1},   // no exponent for integers
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"-99999999999999999999999", INT64_MIN},
        {"4294967297", 4294967297LL},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::leadingInteger(c.text), c.expected) << c.text;
    // Clamped to the range of int, not cut to its low 32 bits.
    EXPECT_EQ(NumberText::leadingInt("99999999999"), INT_MAX);
    EXPECT_EQ(NumberText::leadingInt("-99999999999"), INT_MIN);
}

struct RealCase {
    const char* text;
    double expected;
};

// An unfinished exponent is dropped and the digits before it count, so "2e+" is 2. Text such as
// "inf" or "nan" gives 0, and "1e999" clamps to DBL_MAX, so callers get a finite number in all
// these cases.
TEST(NumberText, LeadingRealRefusesHexInfinityAndNan) {
    const RealCase cases[] = {
        {"3.5kg", 3.5},
        {" -0.25", -0.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"2e", 2.0},
        {"2e+", 2.0},
        {"1.5E-1x", 0.15},
        {"inf", 0.0},
        {"-infinity", 0.0},
        {"nan", 0.0},
        {"0x1p3", 0.0},
        {"", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"1e999", DBL_MAX},
        {"-1e999", -DBL_MAX},
        {"1e-999", 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::leadingReal(c.text), c.expected) << c.text;
}

TEST(NumberText, FormatsLikePrintfInTheCLocale) {
    EXPECT_EQ(NumberText::formatReal(5.5), "5.500000");
    // The value rounds to zero but keeps its sign, as printf does.
    EXPECT_EQ(NumberText::formatReal(-0.0000004), "-0.000000");
    EXPECT_EQ(NumberText::formatReal(1.0 / 3.0), "0.333333");
    EXPECT_EQ(NumberText::formatInteger(-16777217), "-16777217");
    // formatNumber prints whole values without decimals and falls back to six decimals for the
    // rest.
    EXPECT_EQ(NumberText::formatNumber(5.0), "5");
    EXPECT_EQ(NumberText::formatNumber(4294967297.0), "4294967297");
    EXPECT_EQ(NumberText::formatNumber(5.25), "5.250000");
    // DBL_MAX has 309 digits before the point; with the point and six decimals that makes 316
    // characters, which fit in 400.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", DBL_MAX);
    EXPECT_EQ(NumberText::formatReal(DBL_MAX), expected);
}

// Casting an out-of-range double or a NaN to an integer is undefined in C++, so the limits and the
// 0 for NaN have to be chosen before the cast.
TEST(NumberText, TruncationSaturates) {
    EXPECT_EQ(NumberText::truncateToInt64(-3.9), -3);
    EXPECT_EQ(NumberText::truncateToInt64(1e300), INT64_MAX);
    EXPECT_EQ(NumberText::truncateToInt64(-1e300), INT64_MIN);
    EXPECT_EQ(NumberText::truncateToInt64(std::nan("")), 0);
}

TEST(NumberText, GermanDecimalCommaChangesNothing) {
    GermanLocale german;
    if (!german.available()) GTEST_SKIP() << "no German locale on this machine";
    // Without this probe the test could pass while the C locale was still active, and prove
    // nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the locale really is active
    EXPECT_EQ(NumberText::formatReal(1.5), "1.500000");
    EXPECT_EQ(NumberText::leadingReal("1.5"), 1.5);
    // The comma ends the number even under this locale, leaving 1.
    EXPECT_EQ(NumberText::leadingReal("1,5"), 1.0);
    EXPECT_EQ(NumberText::formatPrintf("%.1f", 1.5), "1.5");
    char after[16];
    std::snprintf(after, sizeof after, "%.1f", 1.5);
    EXPECT_STREQ(after, "1,5") << "the process locale is left as it was";
}

TEST(NumberText, CallersFormatPrintsOneRealOrNothing) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // 0.25 lies exactly between 0.2 and 0.3 and rounds to the even digit. In "%08.3f" the width of
    // 8 includes the sign, hence "-002.500". A format must hold exactly one real conversion,
    // otherwise the result is empty.
    const Case cases[] = {
        {"%f", 1.5, "1.500000"},
        {"%.1f", 0.25, "0.2"},
        {"%08.3f", -2.5, "-002.500"},
        {"%lf%%", 50.0, "50.000000%"},
        {"%g", 1e20, "1e+20"},
        {"x=%.0f", 3.0, "x=3"},
        {"%d", 1.0, ""},       // not a real: would read an int that is not there
        {"%s", 1.0, ""},
        {"%f %f", 1.0, ""},    // two values asked for, one given
        {"%Lf", 1.0, ""},
        {"plain", 1.0, ""},
        {"%", 1.0, ""},
        {nullptr, 1.0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::formatPrintf(c.format, c.value), c.expected) << (c.format ? c.format : "(null)");
    // One digit, the point and 400 decimals make 402 characters, so a result cut to a fixed buffer
    // would show up in the size.
    EXPECT_EQ(NumberText::formatPrintf("%.400f", 1.0).size(), 402u);  // longer than the first buffer
}

}  // namespace

TEST(NumberText, OutsideFormatTakesOnlyTheIntegersItIsGiven) {
    struct Case {
        const char* format;
        std::string expected;
    };
    // The values are 12 and 3 in all rows, used from left to right; "%d%%" leaves the 3 unused.
    // Other conversions are copied as text, which matters for "%n", where printf would write
    // through an argument.
    const Case cases[] = {
        {"%d wins / %d losses", "12 wins / 3 losses"},
        {"%d%%", "12%"},
        {"%d %d %d", "12 3 %d"},      // a surplus placeholder prints literally
        {"%s and %n", "%s and %n"},  // no other conversion reads anything
        {"%5d|%x", "%5d|%x"},
        {"trailing %", "trailing %"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::formatIntegers(c.format, {12, 3}), c.expected) << c.format;
}
