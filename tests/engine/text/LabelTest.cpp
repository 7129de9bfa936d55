/*
 * Covers the two label kinds: one sized by the font metrics and one by the glyph advances of a
 * font file. The fixture writes small font files into the test's assets, and the tests create
 * labels from them, change them and compare the content size after each step. Font files are
 * loaded through a shared cache whose loads, hits and purges are read back from the journal.
 * Further tests check that a failed load gives no label, or leaves the label's earlier font in
 * place.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontMetrics.h"
#include "engine/text/TextLabel.h"
#include "support/EngineTest.h"

using namespace engine;

class LabelTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the asset writes below go through its env.
        EngineTest::SetUp();
        // Digits 10 px wide, space 5, a 2-px kerning between "1" and "0", line height 32.
        auto glyphs = Fixtures::glyphs("0123456789", 10);
        // The space is needed for the wrapping case, while 'H' and the kana give the UTF-8 case
        // its 20 + 30 = 50.
        glyphs.push_back({' ', 5});
        glyphs.push_back({'H', 20});
        glyphs.push_back({0x3042, 30});
        env.writeAsset("fonts/gsan-serif-number.fnt", Fixtures::fnt(32, glyphs, "gsan-serif-number.png", {{'1', '0', -2}}));
        env.writeAsset("fonts/gsan-serif-number.png", Fixtures::pngHeader(256, 256));
        // Only the description is written, with no big.png beside it; the font swap test depends
        // on that gap.
        env.writeAsset("fonts/big.fnt", Fixtures::fnt(64, Fixtures::glyphs("0123456789", 40), "big.png"));
        env.writeAsset("fonts/broken.fnt", "this is no font");
    }
};

// A box side of 0 means "use the measured size" for that side, so a 300 x 0 box around "Hello" at
// 20 gives 300 x 25. Where a box side is set, it replaces the measured one. Three kana at 10 give
// 3 x 6 = 18, though they take nine bytes.
TEST_F(LabelTest, TextLabelSizeFollowsTheMetricsAndTheBox) {
    const struct {
        const char* name;
        std::string text;
        float size;
        Size box;
        Size expected;
    } cases[] = {
        {"one line", "Hello", 20, Size(), Size(60, 25)},
        {"three lines, mixed breaks", "a\r\nbbbb\rcc", 10, Size(), Size(24, 37.5f)},
        {"code points, not bytes", "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", 10, Size(), Size(18, 12.5f)},
        {"box width only", "Hello", 20, Size(300, 0), Size(300, 25)},
        {"box width and height", "Hello", 20, Size(300, 80), Size(300, 80)},
        {"size 0", "Hello", 0, Size(), Size(0, 0)},
    };
    for (const auto& c : cases) {
        TextLabel* label = TextLabel::create(c.text, "Helvetica-Bold", c.size, c.box, TextHAlignment::CENTER);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->getContentSize(), c.expected) << c.name;
        EXPECT_EQ(label->getString(), c.text) << c.name;
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f)) << c.name;
    }
}

TEST_F(LabelTest, TextLabelRemeasuresOnEveryChangeAndKeepsItsTexture) {
    TextLabel* label = TextLabel::create("12", "fonts/missing.ttf", 10);
    EXPECT_TRUE(label->usesFallbackFont());
    // The label goes on reporting the name it was asked for, even while it draws with the fallback
    // font.
    EXPECT_EQ(label->getFontName(), "fonts/missing.ttf");
    label->setString("1234");
    EXPECT_EQ(label->getContentSize(), Size(24, 12.5f));
    label->setFontSize(20);
    EXPECT_EQ(label->getContentSize(), Size(48, 25));
    label->setDimensions(Size(100, 0));
    // Only the width is fixed by the box; the height still comes from the metrics, 20 x 1.25 = 25.
    EXPECT_EQ(label->getContentSize(), Size(100, 25));
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getTexture()->pixelsWide(), 100);

    FontMetrics::setMeasure([](const std::string&, const std::string&, float size) { return Size(size, 2 * size); });
    label->setString("any");
    // The replaced function measures 20 x 40 at size 20. The box set earlier still holds the width
    // at 100, so only the height shows the new measure.
    EXPECT_EQ(label->getContentSize(), Size(100, 40));

    label->setFontFillColor(Rgb8{255, 0, 0});
    label->enableStroke(colors::black, 2);
    EXPECT_EQ(label->getFontFillColor(), (Rgb8{255, 0, 0}));
    EXPECT_TRUE(label->isStrokeEnabled());
    EXPECT_EQ(label->getStrokeSize(), 2);
    EXPECT_FALSE(TextLabel::create("x", "Helvetica-Bold", 10)->usesFallbackFont());
}

// A line's width is the sum of its advances plus kerning, so "10" is 10 + 10 - 2 = 18. The label
// takes its widest line and 32 per line. At width 50, "22 33" fits with 20 + 5 + 20 = 45, but "
// 44" would make 70, so it moves to a second line. A single word of 60 in a box of 30 is not
// broken, and empty text keeps the height of one line.
TEST_F(LabelTest, BitmapLabelSizeComesFromAdvancesAndLineHeight) {
    const struct {
        const char* name;
        std::string text;
        float width;
        Size expected;
        size_t lines;
    } cases[] = {
        {"digits", "123", BitmapFontLabel::kNoWrap, Size(30, 32), 1},
        {"kerning", "10", BitmapFontLabel::kNoWrap, Size(18, 32), 1},
        {"two lines", "12\n3", BitmapFontLabel::kNoWrap, Size(20, 64), 2},
        {"unknown glyphs take no room", "1x2", BitmapFontLabel::kNoWrap, Size(20, 32), 1},
        {"utf-8", "H\xE3\x81\x82", BitmapFontLabel::kNoWrap, Size(50, 32), 1},
        {"wrapped between words", "22 33 44", 50, Size(45, 64), 2},
        {"word wider than the box", "222222", 30, Size(60, 32), 1},
        {"empty", "", BitmapFontLabel::kNoWrap, Size(0, 32), 1},
    };
    for (const auto& c : cases) {
        BitmapFontLabel* label = BitmapFontLabel::create(c.text, "fonts/gsan-serif-number.fnt", c.width);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->getContentSize(), c.expected) << c.name;
        EXPECT_EQ(label->lines().size(), c.lines) << c.name;
    }
    BitmapFontLabel* label = BitmapFontLabel::create("1", "fonts/gsan-serif-number.fnt");
    ASSERT_NE(label->getTexture(), nullptr);
    // The description names just the picture, so the path shows that it is looked up in the folder
    // of the font file.
    EXPECT_EQ(label->getTexture()->path(), env.assetRoot() + "fonts/gsan-serif-number.png");
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, BitmapLabelIsInPointsUnderTheContentScale) {
    // The scale is set before the label is made. The font's 30 x 32 pixels are then divided by 2.
    Director::shared().setContentScaleFactor(2.0f);
    BitmapFontLabel* label = BitmapFontLabel::create("123", "fonts/gsan-serif-number.fnt");
    EXPECT_EQ(label->getContentSize(), Size(15, 16));
}

TEST_F(LabelTest, MissingOrBrokenFontsGiveNoLabel) {
    for (const char* file : {"fonts/none.fnt", "fonts/broken.fnt", ""}) {
        // Clearing inside the loop makes the count below belong to this one file, so each failure
        // must log something of its own.
        Log::clear();
        EXPECT_EQ(BitmapFontLabel::create("1", file), nullptr) << file;
        EXPECT_GT(Log::count(), 0u) << file;
    }
}

TEST_F(LabelTest, FontFileSwapsAtRunTimeAndABadOneKeepsTheOld) {
    BitmapFontLabel* label = BitmapFontLabel::create("12", "fonts/gsan-serif-number.fnt");
    ASSERT_TRUE(label->setFntFile("fonts/big.fnt"));
    EXPECT_EQ(label->getFntFile(), "fonts/big.fnt");
    // Two digits of 40 at line height 64: the swap lays the existing text out again without a new
    // setString.
    EXPECT_EQ(label->getContentSize(), Size(80, 64));
    EXPECT_EQ(label->getTexture(), nullptr);  // its page picture is not there

    EXPECT_FALSE(label->setFntFile("fonts/broken.fnt"));
    EXPECT_FALSE(label->setFntFile("fonts/none.fnt"));
    EXPECT_EQ(label->getFntFile(), "fonts/big.fnt");
    label->setString("1");
    // Setting a new text after the two failed swaps forces a fresh layout. One digit of 40 x 64
    // shows that the glyphs of big.fnt are still in use, not just its name.
    EXPECT_EQ(label->getContentSize(), Size(40, 64));
    label->setScale(0.5f);
    label->setColor(Rgb8{0, 255, 0});
    label->setOpacity(128);
    label->setBlendFunc(BlendFunc{BlendFactor::ONE, BlendFactor::ONE});
    EXPECT_EQ(label->getOpacity(), 128);
    EXPECT_EQ(label->getBlendFunc().dst, BlendFactor::ONE);
}

// The second label on the same file is a cache hit, so just one font is loaded and the purge
// reports a count of 1.
TEST_F(LabelTest, FontCachePurgeIsRecordedAndLabelsSurviveIt) {
    BitmapFontLabel* label = BitmapFontLabel::create("12", "fonts/gsan-serif-number.fnt");
    BitmapFontLabel::create("3", "fonts/gsan-serif-number.fnt");
    EXPECT_EQ(Journal::shared().find("font", "load").size(), 1u);
    EXPECT_EQ(Journal::shared().find("font", "hit").size(), 1u);
    Director::shared().purgeCachedData();
    auto purges = Journal::shared().find("font", "purge");
    ASSERT_EQ(purges.size(), 1u);
    EXPECT_EQ(purges[0].field("count"), "1");
    EXPECT_EQ(FontCache::shared().count(), 0u);
    // The label still lays out 3 x 10 = 30 with the cache empty, so it must not depend on the
    // cache to keep its font.
    label->setString("123");
    EXPECT_EQ(label->getContentSize(), Size(30, 32));
    BitmapFontLabel::create("3", "fonts/gsan-serif-number.fnt");
    // The journal keeps adding up through the test: one load before the purge and one after it.
    EXPECT_EQ(Journal::shared().find("font", "load").size(), 2u);
}
