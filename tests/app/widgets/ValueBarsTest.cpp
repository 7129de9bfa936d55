/*
 * Checks the arithmetic behind the bar widgets first, then two kinds of bar that draw a value as a
 * length with a lag trailing behind it. The first two tests drive their objects directly and need
 * no scene. The bar tests share a fixture that writes pictures, runs a scene and steps the
 * director by hand, because the lag shrinks from frame to frame. In them setupValues gives the
 * range before updateCurrentValue sets the drawn length, and the results are read back from the
 * child nodes.
 */
#include <gtest/gtest.h>

#include "app/widgets/Percentage.h"
#include "app/widgets/SpriteBar.h"
#include "app/widgets/SpriteBarScale9.h"
#include "app/widgets/TimeCounter.h"
#include "engine/director/Director.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/ColorLayer.h"
#include "engine/node/Scene.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

using engine::Fixtures;
using engine::Size;
using engine::Sprite;

// The rate is the current value over the width of the range. With max 110, min 10 and value 60,
// the current value is 60 - 10 = 50 and the rate is 50 / 100 = 0.5.
TEST(Percentage, CurrentIsTheValueLessTheMinimumLimitedToTheRange) {
    struct Case {
        float max, min, value;
        float storedMax, current, rate;
        int percent;
    };
    // The percent is cut down, not rounded: 91.2 / 200 = 0.456 gives 45, not 46. The empty range
    // in the first row has a width of zero, so its rate has to come out as 0 without a division.
    const Case cases[] = {
        {50, 100, 70, 100, 100, 0, 0},  // max below min: an empty range at 100
        {200, 0, 250, 200, 200, 1.0f, 100},
        {200, 0, -10, 200, 0, 0, 0},
        {200, 0, 91.2f, 200, 91.2f, 0.456f, 45},
        {110, 10, 60, 110, 50, 0.5f, 50},  // the minimum is taken off the value
    };
    for (const auto& c : cases) {
        Percentage* p = Percentage::create();
        p->setupValues(c.max, c.min, c.value);
        EXPECT_EQ(p->getMaxValue(), c.storedMax) << c.value;
        EXPECT_FLOAT_EQ(p->getCurrentValue(), c.current) << c.value;
        EXPECT_FLOAT_EQ(p->getRate(), c.rate) << c.value;
        EXPECT_EQ(p->getPercentValue(), c.percent) << c.value;
    }
}

TEST(TimeCounter, CountsDownToFinishedAndStaysThere) {
    TimeCounter* off = TimeCounter::create();
    EXPECT_FALSE(off->isEnabled());
    // A zero limit leaves the counter disabled, even with 10 seconds to count.
    off->start(0, 10);
    EXPECT_FALSE(off->isEnabled());
    off->start(60, TimeCounter::TIME_INVALID);
    EXPECT_FALSE(off->isEnabled());
    // A disabled counter ignores the update. Taking the second off would turn TIME_INVALID into a
    // number that looks like a real time.
    off->update(1);
    EXPECT_EQ(off->getSecNow(), TimeCounter::TIME_INVALID);

    TimeCounter* counter = TimeCounter::create();
    counter->start(60, 60);
    EXPECT_TRUE(counter->isEnabled());
    // The steps add up to half a second more than the 60 available, so the counter has to stop at
    // the finish value and not run past it.
    for (int i = 0; i < 121; ++i) counter->update(0.5f);  // 60.5 s
    EXPECT_TRUE(counter->isFinished());
    EXPECT_EQ(counter->getSecNow(), TimeCounter::TIME_FINISH);
    counter->update(0.5f);
    EXPECT_EQ(counter->getSecNow(), TimeCounter::TIME_FINISH);
    // The limit outlives the countdown; only the remaining seconds change.
    EXPECT_EQ(counter->getSecLimit(), 60.0f);
}

namespace {

class ValueBars : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The expected scales and insets below follow from these picture sizes, so changing one
        // means reworking the numbers in the tests.
        env.writeAsset("bar.png", Fixtures::pngHeader(100, 10));
        env.writeAsset("value.png", Fixtures::pngHeader(10, 8));
        env.writeAsset("lag.png", Fixtures::pngHeader(10, 8));
        env.writeAsset("frame9.png", Fixtures::pngHeader(30, 30));
        scene_ = engine::Scene::create();
        engine::Director::shared().runWithScene(scene_);
        frame();
    }
    // A fixed step of 1/30 s makes the frame counts repeatable.
    static void frame() { engine::Director::shared().step(1.0f / 30); }
    // Frames until the lag is hidden, at most `limit`.
    template <class Hidden>
    static int framesUntil(Hidden hidden, int limit = 500) {
        // The frame is stepped before the test, so the smallest result is 1. Running out of frames
        // gives -1, which fails every check made on the result.
        for (int f = 1; f <= limit; ++f) {
            frame();
            if (hidden()) return f;
        }
        return -1;
    }
    // The bar joins the running scene so that stepping the director reaches it. A negative adjust
    // width insets the value at both ends.
    SpriteBar* spriteBar(bool withLag, Size adjust = Size()) {
        SpriteBar* bar = SpriteBar::createWithSprite(Sprite::create("bar.png"), Sprite::create("value.png"),
                                                     withLag ? Sprite::create("lag.png") : nullptr, adjust);
        scene_->addChild(bar);
        return bar;
    }
    engine::Scene* scene_ = nullptr;
};

}  // namespace

TEST_F(ValueBars, SpriteBarIsBuiltFromThePicturesItIsGiven) {
    EXPECT_EQ(SpriteBar::createWithSprite(Sprite::create("bar.png"), nullptr, nullptr, Size()), nullptr);
    EXPECT_EQ(SpriteBar::createWithSprite(nullptr, Sprite::create("value.png"), nullptr, Size()), nullptr);

    SpriteBar* bar = spriteBar(false);
    EXPECT_EQ(bar->getContentSize(), Size(100, 10));
    EXPECT_EQ(bar->getMaxPreferredSize(), Size(100, 10));
    // The frame picture is drawn over the value, and the value over the lag, so the lag shows only
    // where it sticks out past the value.
    EXPECT_EQ(bar->getBarSprite()->getLocalZOrder(), 13);
    EXPECT_EQ(bar->getValueSprite()->getLocalZOrder(), 12);
    EXPECT_EQ(bar->getAnimationSprite()->getLocalZOrder(), 11);
    EXPECT_EQ(bar->getAnimationSprite()->getColor(), (engine::Rgb8{128, 128, 128}));  // no lag picture
    // The value picture is centred in the frame's height: (10 - 8) / 2 = 1.
    EXPECT_EQ(bar->getValueSprite()->getPosition(), engine::Vec2(0, 1));
    engine::ColorLayer* background = bar->getBGColorLayer();
    EXPECT_EQ(bar->getChildByTag(SpriteBar::kBackgroundTag), background);
    EXPECT_EQ(background->getOpacity(), 128);
    // The background takes the full fill width but the height of the value picture.
    EXPECT_EQ(background->getContentSize(), Size(100, 8));

    SpriteBar* narrow = spriteBar(true, Size(-2, 0));
    // An adjust of -2 is taken off both ends, 100 - 2 * 2 = 96, and the value then starts at x =
    // 2.
    EXPECT_EQ(narrow->getMaxPreferredSize().width, 96.0f);
    EXPECT_EQ(narrow->getValueSprite()->getPositionX(), 2.0f);
    EXPECT_EQ(narrow->getAnimationSprite()->getColor(), (engine::Rgb8{255, 255, 255}));
}

// An empty bar still shows its frame and background.
TEST_F(ValueBars, SpriteBarAtRateZeroHidesOnlyTheValue) {
    SpriteBar* bar = spriteBar(true);
    bar->setupValues(100, 0, 0);
    bar->updateCurrentValue(0);
    EXPECT_FALSE(bar->getValueSprite()->isVisible());
    EXPECT_TRUE(bar->getBarSprite()->isVisible());
    EXPECT_TRUE(bar->getBGColorLayer()->isVisible());
}

TEST_F(ValueBars, SpriteBarLagFollowsAFallOverSeveralFramesAndARiseAtOnce) {
    SpriteBar* bar = spriteBar(true);
    bar->setupValues(100, 0, 100);
    bar->updateCurrentValue(100);
    EXPECT_FLOAT_EQ(bar->getValueSprite()->getScaleX(), 10.0f);  // 100 wide over a 10-wide picture
    Sprite* lag = bar->getAnimationSprite();
    // Lets any lag left from the first update finish, so the fall to 50 starts from a hidden lag.
    // The frame count does not matter here.
    framesUntil([&] { return !lag->isVisible(); });

    bar->updateCurrentValue(50);
    EXPECT_FLOAT_EQ(bar->getValueSprite()->getScaleX(), 5.0f);
    EXPECT_TRUE(lag->isVisible());
    frame();
    // The lag has to go from scale 10 to 5, so staying above 9 means it covered less than a fifth
    // of the way in one frame.
    EXPECT_GT(lag->getScaleX(), 9.0f);  // still near the old end
    const int frames = framesUntil([&] { return !lag->isVisible(); });
    EXPECT_GT(frames, 5);
    // The lag is hidden once it is near the value's scale, not exactly on it, hence the wide
    // tolerance.
    EXPECT_NEAR(lag->getScaleX(), 5.0f, 0.35f);

    bar->updateCurrentValue(80);
    // One is the least framesUntil can return: after a rise the lag is gone by the first frame.
    EXPECT_EQ(framesUntil([&] { return !lag->isVisible(); }), 1);
}

TEST_F(ValueBars, SpriteBarTakesNewPicturesKeepingItsPlacement) {
    SpriteBar* bar = spriteBar(false, Size(-2, 0));
    bar->setupValues(100, 0, 50);
    bar->updateCurrentValue(50);
    const engine::Vec2 position = bar->getValueSprite()->getPosition();
    const float scale = bar->getValueSprite()->getScaleX();
    bar->setValueSprite(Sprite::create("lag.png"), nullptr);
    EXPECT_EQ(bar->getValueSprite()->getPosition(), position);
    // The scale can carry over unchanged because both pictures are 10 wide. Half of the 96-point
    // fill is 48 points, a scale of 4.8.
    EXPECT_EQ(bar->getValueSprite()->getScaleX(), scale);
    EXPECT_EQ(bar->getValueSprite()->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(bar->getValueSprite()->getLocalZOrder(), 12);
    EXPECT_EQ(bar->getAnimationSprite()->getColor(), (engine::Rgb8{128, 128, 128}));
    EXPECT_EQ(bar->getBGColorLayer()->getContentSize().width, 96.0f);
}

namespace {

// The stencil's preferred width is the visible length of a nine-slice bar; the colour layer behind
// it keeps the full width. The result is null if the stencil is of another kind.
engine::NineSliceSprite* stencil(engine::ClipNode* node) {
    return dynamic_cast<engine::NineSliceSprite*>(node->getStencil());
}

}  // namespace

TEST_F(ValueBars, NineSliceBarFillsInsideItsMarginAndItsLagShrinksAway) {
    SpriteBarScale9* bar = SpriteBarScale9::createWithScale9Sprite(Sprite::create("frame9.png"), engine::Rect(),
                                                                   engine::Rect(10, 20, 200, 30), Size());
    ASSERT_NE(bar, nullptr);
    scene_->addChild(bar);
    EXPECT_EQ(bar->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(bar->getContentSize(), Size(200, 30));
    // The margin covers both sides together: 200 - 6 = 194 and 30 - 4 = 26. The stencil therefore
    // starts at half of it, (3, 2).
    EXPECT_EQ(bar->getMaxPreferredSize(), Size(194, 26));  // the default margin (6, 4)
    ASSERT_NE(bar->getChildByTag(SpriteBarScale9::kBackgroundTag), nullptr);
    auto* fill = dynamic_cast<engine::ColorLayer*>(bar->getBarNode()->getChildByTag(SpriteBarScale9::kBarColorTag));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getColor(), (engine::Rgb8{0, 0, 255}));
    EXPECT_EQ(fill->getOpacity(), 200);
    EXPECT_EQ(stencil(bar->getBarNode())->getPosition(), engine::Vec2(3, 2));
    EXPECT_FALSE(bar->getAnimationBarNode()->isVisible());

    bar->setupValues(100, 0, 100);
    bar->updateCurrentValue(100);
    EXPECT_EQ(stencil(bar->getBarNode())->getPreferredSize().width, 194.0f);
    frame();
    // With no gap to close, the lag still loses its fixed point a frame: 194 - 1 = 193.
    EXPECT_EQ(stencil(bar->getAnimationBarNode())->getPreferredSize().width, 193.0f);
    bar->updateCurrentValue(50);
    EXPECT_EQ(stencil(bar->getBarNode())->getPreferredSize().width, 97.0f);
    EXPECT_TRUE(bar->getAnimationBarNode()->isVisible());
    frame();
    const float firstStep = stencil(bar->getAnimationBarNode())->getPreferredSize().width;
    // The gap is 193 - 97 = 96, so the first step takes 19.2 + 1 points and leaves 172.8.
    EXPECT_NEAR(firstStep, 193 - 96 * 0.2f - 1, 1e-3);  // a fifth of the gap and a point a frame
    for (int i = 0; i < 100; ++i) frame();
    // Behind a non-empty bar the lag settles a point short of it and keeps updating.
    EXPECT_EQ(stencil(bar->getAnimationBarNode())->getPreferredSize().width, 96.0f);
    EXPECT_TRUE(bar->getAnimationBarNode()->isVisible());

    bar->updateCurrentValue(0);
    EXPECT_FALSE(bar->getBarNode()->isVisible());
    // The fill disappears at once at zero, while the lag needs more than one frame to shrink away
    // behind it.
    EXPECT_GT(framesUntil([&] { return !bar->getAnimationBarNode()->isVisible(); }), 1);
}

TEST_F(ValueBars, NineSliceBarColoursAndWidthCanChange) {
    SpriteBarScale9* bar = SpriteBarScale9::createWithScale9Sprite(Sprite::create("frame9.png"), engine::Rect(),
                                                                   engine::Rect(0, 0, 200, 30), Size(10, 10));
    bar->setBarColor(engine::Rgb8{0, 255, 0}, 100);
    bar->setAnimationBarColor(engine::Rgb8{255, 0, 0}, 50);
    auto* fill = dynamic_cast<engine::ColorLayer*>(bar->getBarNode()->getChildByTag(SpriteBarScale9::kBarColorTag));
    auto* lag = dynamic_cast<engine::ColorLayer*>(
        bar->getAnimationBarNode()->getChildByTag(SpriteBarScale9::kLagColorTag));
    EXPECT_EQ(fill->getColor(), (engine::Rgb8{0, 255, 0}));
    EXPECT_EQ(fill->getOpacity(), 100);
    EXPECT_EQ(lag->getColor(), (engine::Rgb8{255, 0, 0}));
    EXPECT_EQ(lag->getOpacity(), 50);

    bar->setupValues(100, 0, 50);
    bar->updateCurrentValue(50);
    // A height of 0 keeps the present height, so the bar stays 30 high.
    bar->setBarSize(Size(300, 0));
    EXPECT_EQ(bar->getChildByTag(SpriteBarScale9::kBackgroundTag)->getContentSize(), Size(300, 30));
    EXPECT_EQ(bar->getBarNode()->getContentSize(), Size(300, 30));
    // The layers fetched before the resize are read again here, so setBarSize has to resize them
    // in place and not replace them.
    EXPECT_EQ(fill->getContentSize().width, 300.0f);
    EXPECT_EQ(lag->getContentSize().width, 300.0f);
    EXPECT_EQ(bar->getMaxPreferredSize(), Size(290, 20));
    // Still half full at the new length, with no lag to shrink.
    EXPECT_EQ(stencil(bar->getBarNode())->getPreferredSize(), Size(145, 20));
    EXPECT_EQ(stencil(bar->getAnimationBarNode())->getPreferredSize().width, 145.0f);
    // Setting the same value again after the resize must give the same length, 290 / 2 = 145.
    bar->updateCurrentValue(50);
    EXPECT_EQ(stencil(bar->getBarNode())->getPreferredSize().width, 145.0f);
}

// Each case fills a bar at the old length, moves to its own value and only then resizes, so a
// length left over from before would show.
TEST_F(ValueBars, ResizingANineSliceBarKeepsItsFillAndRestartsTheLagThere) {
    struct Case {
        float value;
        float fill;  // of the 290-point fill length after the resize
        bool barShown;
    };
    for (const Case& c : {Case{100, 290, true}, Case{50, 145, true}, Case{25, 72.5f, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.value);
        SpriteBarScale9* bar = SpriteBarScale9::createWithScale9Sprite(Sprite::create("frame9.png"), engine::Rect(),
                                                                       engine::Rect(0, 0, 200, 30), Size(10, 10));
        scene_->addChild(bar);
        bar->setupValues(100, 0, 100);
        bar->updateCurrentValue(100);
        frame();
        bar->updateCurrentValue(c.value);  // a lag is running from the old full length
        frame();
        // The fill length goes from 200 - 10 = 190 to 300 - 10 = 290. A value of 25 then fills 290
        // / 4 = 72.5, and the lag restarts from that same length.
        bar->setBarSize(Size(300, 0));
        EXPECT_EQ(stencil(bar->getBarNode())->getPreferredSize().width, c.fill);
        EXPECT_EQ(stencil(bar->getAnimationBarNode())->getPreferredSize().width, c.fill);
        EXPECT_EQ(bar->getBarNode()->isVisible(), c.barShown);
        frame();
        EXPECT_LE(stencil(bar->getAnimationBarNode())->getPreferredSize().width, c.fill) << "never longer than the fill";
        // Takes the bar out of the scene so the frames of the next case do not update it too.
        bar->removeFromParent();
    }
}
