/*
 * Checks how sprites take their texture, rectangle and size from files, textures or sheet frames,
 * and what changes when the picture is swapped later. The fixture writes small pictures and loads
 * one sheet before each test, so textures and frames come from the shared caches. Two sizes matter
 * throughout: the rectangle cut from the texture and the untrimmed source size of a frame, which
 * the sheet's star makes different on purpose. The last test covers the nine-slice sprite, which
 * keeps its original size apart from the size it is stretched to.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/gfx/FrameCache.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

class SpriteTest : public EngineTest {
protected:
    // The base set-up runs first, as the assets are written through its environment. The picture
    // is written before the sheet is loaded, because loading fails without it. The star's
    // rectangle is 16 by 16 and its source size 20 by 20, so a test can tell which of them was
    // used.
    void SetUp() override {
        EngineTest::SetUp();
        env.writeAsset("images/gage1.png", Fixtures::pngHeader(200, 20));
        env.writeAsset("images/btn.png", Fixtures::pngHeader(90, 30));
        env.writeAsset("images/sheet.png", Fixtures::pngHeader(64, 64));
        env.writeAsset("images/sheet.plist",
                       Fixtures::sheetPlist({{"star.png", "{{8,8},{16,16}}", false, "{0,0}", "{20,20}"}}, "sheet.png"));
        FrameCache::shared().addFramesFromFile("images/sheet.plist");
    }
    // Goes through the cache each time, so repeated calls give the same pointer and tests may
    // compare textures by address.
    Texture* gauge() { return TextureCache::shared().addImage("images/gage1.png"); }
};

// One table row per factory overload. The two frame rows expect the 16 by 16 rectangle as content
// size, unlike setDisplayFrame further down, which gives the 20 by 20 source size.
TEST_F(SpriteTest, EveryWayOfMakingOneGivesItsRectAndSize) {
    Texture* tex = gauge();
    const struct {
        const char* name;
        Sprite* sprite;
        Rect rect;
        Size content;
    } cases[] = {
        {"empty", Sprite::create(), Rect(), Size()},
        {"file", Sprite::create("images/gage1.png"), Rect(0, 0, 200, 20), Size(200, 20)},
        {"file and rect", Sprite::create("images/gage1.png", Rect(0, 0, 50, 20)), Rect(0, 0, 50, 20), Size(50, 20)},
        {"texture", Sprite::createWithTexture(tex), Rect(0, 0, 200, 20), Size(200, 20)},
        {"texture and rect", Sprite::createWithTexture(tex, Rect(10, 0, 5, 5)), Rect(10, 0, 5, 5), Size(5, 5)},
        {"frame name", Sprite::createWithSpriteFrameName("star.png"), Rect(8, 8, 16, 16), Size(16, 16)},
        {"frame", Sprite::createWithSpriteFrame(FrameCache::shared().frameByName("star.png")), Rect(8, 8, 16, 16),
         Size(16, 16)},
    };
    for (const auto& c : cases) {
        // The sprites were made while the table was built, so a failed factory shows up here,
        // before its pointer is used.
        ASSERT_NE(c.sprite, nullptr) << c.name;
        EXPECT_EQ(c.sprite->getTextureRect(), c.rect) << c.name;
        EXPECT_EQ(c.sprite->getContentSize(), c.content) << c.name;
        EXPECT_EQ(c.sprite->getAnchorPoint(), Vec2(0.5f, 0.5f)) << c.name;
    }
    // A factory that can't find its picture, texture or frame returns null instead of an empty
    // sprite.
    EXPECT_EQ(Sprite::create("images/none.png"), nullptr);
    EXPECT_EQ(Sprite::create("images/none.png", Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, SetTextureResetsTheRectAndNullEmptiesTheSprite) {
    Sprite* s = Sprite::create("images/btn.png");
    s->setTextureRect(Rect(0, 0, 10, 30));  // a gauge narrowed to a third
    EXPECT_EQ(s->getContentSize(), Size(10, 30));

    // The narrowed rectangle belongs to the old picture and must not carry over, so the whole new
    // texture is shown.
    s->setTexture(gauge());
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 200, 20));
    EXPECT_EQ(s->getContentSize(), Size(200, 20));

    s->setTexture(nullptr);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getTextureRect(), Rect());
    EXPECT_EQ(s->getContentSize(), Size());
    auto records = Journal::shared().find("sprite", "setTexture");
    // Creating the sprite isn't journalled as setTexture, so the entries are the gauge at index 0
    // and the null at index 1.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].field("texture"), "null");
}

// Each property is first moved off its default, so that a kept value and a reset one can't be
// confused. Position, scale and tag survive a second initWithTexture; anchor, flip, opacity,
// colour and blend function go back to their defaults.
TEST_F(SpriteTest, InitWithTextureAgainKeepsPlacementAndResetsLooks) {
    Sprite* s = Sprite::create("images/btn.png");
    s->setPosition(Vec2(12, 34));
    s->setScaleX(2);
    s->setTag(7);
    s->setAnchorPoint(Vec2(0, 0));
    s->setFlipX(true);
    s->setOpacity(10);
    s->setColor(Rgb8{128, 128, 128});
    s->setBlendFunc(BlendFunc{BlendFactor::SRC_ALPHA, BlendFactor::ONE});

    ASSERT_TRUE(s->initWithTexture(gauge(), Rect(0, 0, 40, 20)));
    EXPECT_EQ(s->getTexture(), gauge());
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    EXPECT_EQ(s->getPosition(), Vec2(12, 34));
    EXPECT_EQ(s->getScaleX(), 2);
    EXPECT_EQ(s->getTag(), 7);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(s->isFlipX());
    EXPECT_EQ(s->getOpacity(), 255);
    EXPECT_EQ(s->getColor(), colors::white);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc());
}

TEST_F(SpriteTest, DisplayFrameSwapsPictureAndIsRecognised) {
    Sprite* s = Sprite::create("images/btn.png");
    SpriteFrame* star = FrameCache::shared().frameByName("star.png");
    EXPECT_FALSE(s->isFrameDisplayed(star));
    s->setDisplayFrame(star);
    EXPECT_TRUE(s->isFrameDisplayed(star));
    EXPECT_EQ(s->getTexture(), star->texture());
    EXPECT_EQ(s->getContentSize(), Size(20, 20));  // the untrimmed size
    // A null frame is ignored: the star stays on display and the sprite isn't emptied, in contrast
    // to setTexture(nullptr).
    s->setDisplayFrame(nullptr);
    EXPECT_TRUE(s->isFrameDisplayed(star));
    // Compared by rectangle and not by pointer, so displayFrame is free to return another object
    // than the cached frame.
    SpriteFrame* shown = s->displayFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rect(), Rect(8, 8, 16, 16));
    EXPECT_EQ(Sprite::create()->displayFrame(), nullptr);
}

TEST_F(SpriteTest, NineSliceStretchesToItsPreferredSize) {
    NineSliceSprite* plain = NineSliceSprite::create("images/btn.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getOriginalSize(), Size(90, 30));
    EXPECT_EQ(plain->getContentSize(), Size(90, 30));
    // A third of 90 by 30 is 30 by 10, and the centre cell starts at the same distances, hence
    // (30, 10, 30, 10).
    EXPECT_EQ(plain->getCapInsets(), Rect(30, 10, 30, 10));  // centre third by default
    plain->setPreferredSize(Size(300, 60));
    // Stretching changes the content size, while the original size stays at the picture's 90 by
    // 30.
    EXPECT_EQ(plain->getContentSize(), Size(300, 60));
    EXPECT_EQ(plain->getPreferredSize(), Size(300, 60));
    EXPECT_EQ(plain->getOriginalSize(), Size(90, 30));
    plain->setColor(Rgb8{1, 2, 3});
    plain->setOpacity(200);
    // The outer parentheses are needed because the preprocessor would otherwise take the commas
    // inside the braces as separators between macro arguments.
    EXPECT_EQ(plain->getColor(), (Rgb8{1, 2, 3}));
    EXPECT_EQ(plain->getOpacity(), 200);

    NineSliceSprite* framed = NineSliceSprite::createWithSpriteFrameName("star.png", Rect(4, 4, 12, 12));
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getCapInsets(), Rect(4, 4, 12, 12));
    // For a frame the original size is the untrimmed 20 by 20, not the 16 by 16 rectangle.
    EXPECT_EQ(framed->getOriginalSize(), Size(20, 20));
    EXPECT_EQ(framed->getAnchorPoint(), Vec2(0.5f, 0.5f));

    EXPECT_EQ(NineSliceSprite::create("images/none.png"), nullptr);
    EXPECT_EQ(NineSliceSprite::createWithSpriteFrameName("nope.png"), nullptr);
}
