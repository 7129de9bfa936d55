/*
 * Checks the text layer from raw strings up to a parsed font: breaking text into lines, decoding
 * UTF-8, measuring text, and reading the text form of a font description. Several tests walk a
 * table of inputs and print the failing input or its name. The expected sizes build on the first
 * two tests, because width follows the longest line in code points and height follows the number
 * of lines. The measuring function is global state: one test replaces it and then brings the
 * default back through the test resets.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontMetrics.h"
#include "engine/text/TextLines.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

using namespace engine;

class FontFiles : public EngineTest {};

// A CR-LF pair is one break, but LF followed by CR is two, so "a\n\rb" has an empty line in the
// middle. A break at the end opens one more empty line, and empty text still gives one line, not
// zero.
TEST_F(FontFiles, LinesBreakAtEveryKindOfLineEnd) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\n", {"a", ""}},
        {"\r\n\r\n", {"", "", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(TextLines::split(c.text), c.lines) << c.text;
}

TEST_F(FontFiles, CodePointsCountCharactersNotBytes) {
    EXPECT_EQ(TextLines::codepoints("abc").size(), 3u);
    EXPECT_EQ(TextLines::codepoints("\xE3\x81\x82\xE3\x81\x84").size(), 2u);  // two kana
    EXPECT_EQ(TextLines::codepoints("\xF0\x9F\x98\x80").size(), 1u);          // one emoji
    // The two bytes carry the bits 00011 and 101001, which join to 0xE9, so the decoded value is
    // checked here and not just the count.
    EXPECT_EQ(TextLines::codepoints("\xC3\xA9").front(), 0xE9u);
    // Broken sequences count one replacement per byte, never reading past the end.
    EXPECT_EQ(TextLines::codepoints("\xE3\x81").size(), 2u);
    EXPECT_EQ(TextLines::codepoints("\xC0\xAF").front(), 0xFFFDu);  // overlong
    EXPECT_EQ(TextLines::codepoints("\xFF").front(), 0xFFFDu);
}

// Width is 0.6 x size x the code points of the longest line, and height is 1.25 x size x the
// number of lines. For "ab\ncdef" at 10 that is 4 x 6 = 24 by 2 x 12.5 = 25. Empty text is a case
// of its own: it measures 0 by 0 although split() gives it one line. The trailing break in "x\n"
// does count, so its height is 2 x 10 = 20.
TEST_F(FontFiles, DefaultMetricsFollowTheFixedFormula) {
    const struct {
        const char* text;
        float size;
        float width, height;
    } cases[] = {
        {"abcde", 20, 60, 25},
        {"ab\ncdef", 10, 24, 25},
        {"ab\r\ncdef\rg", 10, 24, 37.5f},
        {"\xE3\x81\x82\xE3\x81\x84", 30, 36, 37.5f},
        {"", 24, 0, 0},
        {"abc", 0, 0, 0},
        {"x\n", 8, 4.8f, 20},
    };
    for (const auto& c : cases) {
        Size s = FontMetrics::measure(c.text, "Helvetica-Bold", c.size);
        EXPECT_FLOAT_EQ(s.width, c.width) << c.text;
        EXPECT_FLOAT_EQ(s.height, c.height) << c.text;
    }
}

TEST_F(FontFiles, ReplacedMetricsLastUntilTheTestReset) {
    FontMetrics::setMeasure([](const std::string& text, const std::string&, float size) {
        return Size(float(text.size()), size);
    });
    EXPECT_EQ(FontMetrics::measure("abcd", "x", 9), Size(4, 9));
    runTestResets();
    // Back on the default formula: 4 x 10 x 0.6 = 24 wide and 10 x 1.25 = 12.5 high.
    EXPECT_EQ(FontMetrics::measure("abcd", "x", 10), Size(24, 12.5f));
}

TEST_F(FontFiles, FntDescriptionParsesGlyphsPagesAndKernings) {
    PoolScope pool;
    std::string text = Fixtures::fnt(32, {{'A', 20}, {'B', 18}, {0x3042, 30}}, "digits.png", {{'A', 'B', -3}});
    BitmapFont* font = BitmapFont::parse(text, "/x/digits.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lineHeight(), 32);
    EXPECT_EQ(font->pages(), std::vector<std::string>{"digits.png"});
    ASSERT_NE(font->glyph('A'), nullptr);
    EXPECT_EQ(font->glyph('A')->advance, 20);
    EXPECT_EQ(font->glyph(0x3042)->advance, 30);
    // A code point the font lacks gives null, so callers must check before they read the glyph.
    EXPECT_EQ(font->glyph('Z'), nullptr);
    EXPECT_EQ(font->kerning('A', 'B'), -3);
    // Kerning belongs to an ordered pair: A then B is -3, while B then A was not given and falls
    // back to 0.
    EXPECT_EQ(font->kerning('B', 'A'), 0);
    EXPECT_EQ(font->glyphCount(), 3u);
}

// A font needs a common line with a positive, fully numeric line height and at least one glyph
// with an advance. Failing any of these gives null, not a partly filled font. "3x" is rejected
// whole and not read as 3.
TEST_F(FontFiles, TextThatIsNoFontDoesNotParse) {
    PoolScope pool;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"binary form", std::string("BMF\x03\x01\x02", 6)},
        {"xml form", "<?xml version=\"1.0\"?><font><common lineHeight=\"32\"/></font>"},
        {"no common line", "info face=\"x\"\nchar id=65 xadvance=10\n"},
        {"zero line height", "common lineHeight=0\nchar id=65 xadvance=10\n"},
        {"bad line height", "common lineHeight=3x\nchar id=65 xadvance=10\n"},
        {"no glyph", "common lineHeight=32 base=26\npage id=0 file=\"a.png\"\n"},
        {"glyph without advance", "common lineHeight=32\nchar id=65 x=0 y=0\n"},
        {"unterminated quote", "common lineHeight=32\npage id=0 file=\"a.png\nchar id=\"65"},
    };
    for (const auto& c : cases) EXPECT_EQ(BitmapFont::parse(c.text), nullptr) << c.name;
}

// The line forms real font files carry: CR-LF ends, tabs, quoted names with spaces, a key given
// twice (the last counts), signed and padded numbers, and a last line without its end.
TEST_F(FontFiles, FntLinesParseInEveryWrittenForm) {
    PoolScope pool;
    const std::string text =
        "info face=\"Some Face\" size=32\r\n"
        "common\tlineHeight=30 base=24 lineHeight=34\r\n"
        "page id=1 file=\"page two.png\"\r\n"
        "page id=0 file=first.png\r\n"
        "char id=65 x=1 y=2 width=3 height=4 xoffset=-2 yoffset=\" 5\" xadvance=+12 page=1\r\n"
        "char id=66 xadvance=9 xadvance=11 x=7x\r\n"
        "char id=67 xadvance=\r\n"
        "kerning first=65 second=66 amount=-4\r\n"
        "\r\n"
        "kerning first=66 second=65 amount=2";
    BitmapFont* font = BitmapFont::parse(text, "/f/x.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lineHeight(), 34);
    EXPECT_EQ(font->base(), 24);
    // The file lists page 1 before page 0, so this order shows that pages are placed by id. The
    // outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(font->pages(), (std::vector<std::string>{"first.png", "page two.png"}));
    ASSERT_NE(font->glyph('A'), nullptr);
    const BitmapFont::Glyph& a = *font->glyph('A');
    // Comparing all eight fields in one vector covers the odd number forms together: the quoted "
    // 5" reads as 5, "+12" as 12 and "-2" keeps its sign.
    EXPECT_EQ(std::vector<int>({a.x, a.y, a.width, a.height, a.xoffset, a.yoffset, a.advance, a.page}),
              std::vector<int>({1, 2, 3, 4, -2, 5, 12, 1}));
    ASSERT_NE(font->glyph('B'), nullptr);
    EXPECT_EQ(font->glyph('B')->advance, 11);
    EXPECT_EQ(font->glyph('B')->x, 0);  // "7x" is no number: the default stays
    EXPECT_EQ(font->glyph('C'), nullptr);  // an empty advance makes no glyph
    EXPECT_EQ(font->glyphCount(), 2u);
    EXPECT_EQ(font->kerning('A', 'B'), -4);
    // This pair stands on the last line, which has no line end, so the parser must also finish a
    // line at the end of the text.
    EXPECT_EQ(font->kerning('B', 'A'), 2);
}
