/*
 * Runs the scrolling battle backdrop through the real director and scene and checks which parts of
 * the picture it draws. The base fixture writes picture assets of chosen sizes, adds layers to the
 * running scene and steps the director in frames of 1/30 s. The tests then read a layer's offset,
 * whether its scroll callback is scheduled, and the draw list of its render target. A derived
 * fixture puts the three-depth battle background on the same scene. Director and scheduler are
 * shared objects, so a changed time scale has to be put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_view/BattleBGLayer.h"
#include "battle_view/ScrolledTextureLayer.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

using engine::Rect;
using engine::Vec2;

namespace {

class BackgroundScrollTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        // A step of no time, so the frames counted by a test begin with nothing elapsed.
        engine::Director::shared().step(0);
    }
    // The tests depend on the size of a picture and not on its pixels, so a PNG header with width
    // and height is enough.
    void picture(const std::string& name, int w, int h) { env.writeAsset(name, engine::Fixtures::pngHeader(w, h)); }
    // Leaves the layer unscheduled: a test has to call startScroll before frames move the offset.
    ScrolledTextureLayer* scrolled(const char* file, float speed) {
        ScrolledTextureLayer* layer = ScrolledTextureLayer::create();
        scene->addChild(layer);
        layer->setup(file, speed);
        return layer;
    }
    // At 1/30 s a frame moves the offset by exactly the speed: speed 5 gives 5 points.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::shared().step(1.0f / 30);
    }
    // What the last pass drew, as (source, destination) pairs.
    static std::vector<std::pair<Rect, Vec2>> slices(ScrolledTextureLayer* layer) {
        std::vector<std::pair<Rect, Vec2>> out;
        for (const auto& c : layer->getRenderer()->drawList()) out.emplace_back(c.source, c.destination);
        return out;
    }

    engine::Scene* scene = nullptr;
};

}  // namespace

TEST_F(BackgroundScrollTest, SetupDrawsThePictureOnceAtOffsetZero) {
    picture("bg/a.png", 200, 100);
    ScrolledTextureLayer* layer = scrolled("bg/a.png", 5);
    ASSERT_NE(layer->getRenderer(), nullptr);
    EXPECT_EQ(layer->getContentSize(), engine::Size(200, 100));
    EXPECT_EQ(layer->getRenderRect(), Rect(0, 0, 200, 100));
    EXPECT_EQ(slices(layer), (std::vector<std::pair<Rect, Vec2>>{{Rect(0, 0, 200, 100), Vec2(0, 0)}}));
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    // A forward scroll loops over the full picture size; a negative speed gives (0, 0) instead.
    EXPECT_EQ(layer->getBaseOffsetForLoop(), Vec2(200, 100));
    EXPECT_FALSE(layer->isScheduled(&ScrolledTextureLayer::scroll));
}

TEST_F(BackgroundScrollTest, AWrappedOffsetDrawsTwoSlices) {
    picture("bg/a.png", 200, 100);
    ScrolledTextureLayer* layer = scrolled("bg/a.png", 4);
    // 40 points: four units of speed for 1/3 s.
    layer->updateScrollOffset(1.0f / 3);
    // One unit of speed is 30 points per second, so 4 * 30 * 1/3 = 40.
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, 40.0f);
    // The offset was changed without a frame, so the drawing has to be asked for.
    layer->render(0);
    // The picture is 200 wide: from 40 on, 160 points remain and go to x 0. The first 40 points
    // then fill the gap at x 160.
    EXPECT_EQ(slices(layer), (std::vector<std::pair<Rect, Vec2>>{{Rect(40, 0, 160, 100), Vec2(0, 0)},
                                                                  {Rect(0, 0, 40, 100), Vec2(160, 0)}}));
}

TEST_F(BackgroundScrollTest, ForwardScrollGrowsByTheSpeedPerFrameAndRestartsPastThePicture) {
    picture("bg/a.png", 20, 10);
    ScrolledTextureLayer* layer = scrolled("bg/a.png", 5);
    layer->startScroll();
    frames(1);
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, 5.0f);
    // The drawn frame shows the offset before the step.
    EXPECT_EQ(slices(layer).front().first.origin.x, 0.0f);
    frames(3);
    // Four frames of 5 make 20, exactly the width. The offset is still kept, because only a value
    // beyond the width restarts.
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, 20.0f);
    frames(1);
    // The surplus of 5 is dropped, not carried over into the next round.
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, 0.0f);  // 25 passed T
}

TEST_F(BackgroundScrollTest, BackwardScrollWrapsFromTheRightEndAndJumps) {
    picture("bg/a.png", 100, 10);
    ScrolledTextureLayer* layer = scrolled("bg/a.png", -2);
    EXPECT_EQ(layer->getBaseOffsetForLoop(), Vec2(0, 0));
    layer->startScroll();
    frames(6);  // -12
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, -12.0f);
    frames(1);  // draws at -12: from T - 12
    // The frame draws first and steps to -14 afterwards. Offset -12 shows the last 12 points, from
    // 100 - 12 = 88, and then the first 88 points at x 12.
    EXPECT_EQ(slices(layer), (std::vector<std::pair<Rect, Vec2>>{{Rect(88, 0, 12, 10), Vec2(0, 0)},
                                                                  {Rect(0, 0, 88, 10), Vec2(12, 0)}}));
    // Once below -W the offset jumps to T - W (here 0).
    frames(44);  // -14 - 88 = -102
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, 0.0f);
}

TEST_F(BackgroundScrollTest, ScrollingStopsByDurationOrAtSpeedZero) {
    picture("bg/a.png", 1000, 10);
    ScrolledTextureLayer* layer = scrolled("bg/a.png", 1);
    layer->startScroll(3.0f);
    // Three seconds are 90 frames. Checking at 89 and again at 91 leaves one frame for rounding in
    // the summed time.
    frames(89);
    EXPECT_TRUE(layer->isScheduled(&ScrolledTextureLayer::scroll));
    frames(2);
    EXPECT_FALSE(layer->isScheduled(&ScrolledTextureLayer::scroll));
    const float kept = layer->getScrollOffset().x;
    EXPECT_GT(kept, 80.0f);
    // Stopping clears the duration, so a later start does not inherit the old limit.
    EXPECT_FLOAT_EQ(layer->getDuration(), 0.0f);
    frames(3);
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, kept);

    layer->setScrollSpeed(0);
    // Starting again does not reset the offset; at speed 0 the first step ends the scroll where it
    // stood.
    layer->startScroll();
    frames(1);
    EXPECT_FALSE(layer->isScheduled(&ScrolledTextureLayer::scroll));
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, kept);
}

struct ScaledCase {
    float timeScale;
    int framesBeforeStop;  // frames of 1/30 s in which 3 s of scaled time have not yet passed
};
// Each count is one less than 3 s divided by the scaled frame: at 1.2 a frame counts 0.04 s, 3 /
// 0.04 = 75, so 74 frames are still inside.
const ScaledCase kScaled[] = {{1.2f, 74}, {1.8f, 49}, {0.6f, 149}};

TEST_F(BackgroundScrollTest, ATimedScrollCountsScaledTime) {
    // Every case travels about 180 points in its 3 s, far from the width of 2000, so no wrap
    // disturbs the differences.
    picture("bg/wide.png", 2000, 10);
    for (const ScaledCase& c : kScaled) {
        engine::Scheduler::shared().setTimeScale(c.timeScale);
        ScrolledTextureLayer* layer = scrolled("bg/wide.png", 2);
        layer->startScroll(3.0f);
        frames(2);
        // Two units of speed per 1/30 s of scaled time.
        const float first = layer->getScrollOffset().x;
        frames(1);
        EXPECT_NEAR(layer->getScrollOffset().x - first, 2.0f * c.timeScale, 1e-3f) << c.timeScale;
        // Three frames have already run, so the total here is framesBeforeStop. The two that
        // follow include one spare for rounding.
        frames(c.framesBeforeStop - 3);
        EXPECT_TRUE(layer->isScheduled(&ScrolledTextureLayer::scroll)) << c.timeScale;
        frames(2);
        EXPECT_FALSE(layer->isScheduled(&ScrolledTextureLayer::scroll)) << c.timeScale;
        layer->removeFromParent();
    }
    // The checks in the loop are EXPECTs, so a failed one does not skip this line and leave later
    // tests with a scaled clock.
    engine::Scheduler::shared().setTimeScale(1.0f);
}

TEST_F(BackgroundScrollTest, AMissingPictureKeepsTheOldOneButTakesTheSpeed) {
    picture("bg/a.png", 50, 10);
    ScrolledTextureLayer* layer = scrolled("bg/a.png", 5);
    engine::RenderTarget* renderer = layer->getRenderer();
    layer->setup("bg/missing.png", 2);
    EXPECT_EQ(layer->getRenderer(), renderer);
    EXPECT_EQ(layer->getContentSize(), engine::Size(50, 10));
    EXPECT_FLOAT_EQ(layer->getScrollSpeed(), 2.0f);
    // A null name is turned down before the speed is taken, unlike a name whose file is missing.
    layer->setup(nullptr, 9);
    EXPECT_FLOAT_EQ(layer->getScrollSpeed(), 2.0f);
    // Without any picture nothing is drawn.
    ScrolledTextureLayer* empty = scrolled("bg/missing.png", 5);
    EXPECT_EQ(empty->getRenderer(), nullptr);
    // Passes by returning: render has to cope with a null renderer.
    empty->render(0);
}

class BattleBackground : public BackgroundScrollTest {
protected:
    void SetUp() override {
        BackgroundScrollTest::SetUp();
        for (int part = 1; part <= 3; ++part) {
            // Widths 701, 702 and 703 tell the pictures apart in the checks.
            picture("images/battle_bg/101-" + std::to_string(part) + ".png", 700 + part, 400);
        }
        bg = BattleBGLayer::create();
        bg->setContentSize(engine::Size(640, 960));
        scene->addChild(bg);
        bg->setupBackGrounds(101);
    }
    // Valid for types 0 to 2 while the backgrounds are loaded; other types yield null, which is
    // dereferenced here.
    float speed(int type) { return bg->getBackGroundByType(type)->getScrollSpeed(); }
    BattleBGLayer* bg = nullptr;
};

TEST_F(BattleBackground, ThreeDepthsLoadTheirPicturesAtTheirSpeeds) {
    ASSERT_EQ(bg->getBackGrounds()->count(), 3u);
    EXPECT_EQ(bg->getBackGroundByType(3), nullptr);
    EXPECT_EQ(bg->getBackGroundByType(-1), nullptr);
    const float speeds[] = {0, 2, 5};
    for (int type = 0; type < 3; ++type) {
        ScrolledTextureLayer* layer = bg->getBackGroundByType(type);
        EXPECT_EQ(bg->getChildren()[static_cast<size_t>(type)], layer);  // the floor drawn last
        EXPECT_FLOAT_EQ(layer->getScrollSpeed(), speeds[type]);
        // Type 0, the back, uses part 3 with width 703, and type 2, the floor, uses part 1 with
        // 701.
        EXPECT_EQ(layer->getContentSize().width, 703 - type);
        // Half the layer width of 640 and half the picture height of 400.
        EXPECT_EQ(layer->getPosition(), Vec2(320, 200));
        EXPECT_TRUE(layer->ignoresAnchorPointForPosition());
    }
}

TEST_F(BattleBackground, FrontBaseSpeedsFallOffTowardsTheBack) {
    bg->setScrollSpeedWithFrontBase(10);
    EXPECT_FLOAT_EQ(speed(2), 10.0f);
    EXPECT_FLOAT_EQ(speed(1), 3.0f);
    EXPECT_FLOAT_EQ(speed(0), 0.0f);
}

TEST_F(BattleBackground, ATimedScrollKeepsTheOwnSpeedsAndStopsAll) {
    // A speed argument of 0 means that the layers keep their own speeds.
    bg->startScroll(1.5f, 0);
    EXPECT_FLOAT_EQ(speed(2), 5.0f);
    frames(10);
    EXPECT_GT(bg->getBackGroundByType(2)->getScrollOffset().x, 0.0f);
    // The most back layer stands still (speed 0 stops at its first step).
    EXPECT_FALSE(bg->getBackGroundByType(0)->isScheduled(&ScrolledTextureLayer::scroll));
    // 46 frames in all, one more than the 45 that make up 1.5 s.
    frames(36);
    for (int type = 0; type < 3; ++type) {
        EXPECT_FALSE(bg->getBackGroundByType(type)->isScheduled(&ScrolledTextureLayer::scroll)) << type;
    }
    // Stopping keeps the offset, so going back to the start takes this separate call.
    bg->resetScroll();
    EXPECT_FLOAT_EQ(bg->getBackGroundByType(2)->getScrollOffset().x, 0.0f);
    bg->startScroll(0, 7);
    EXPECT_FLOAT_EQ(speed(0), 7.0f);
    bg->stopScroll();
    EXPECT_FALSE(bg->getBackGroundByType(0)->isScheduled(&ScrolledTextureLayer::scroll));
}

TEST_F(BattleBackground, AnIdWithoutPicturesKeepsThePreviousOnes) {
    ScrolledTextureLayer* floor = bg->getBackGroundByType(2);
    // A speed other than the default shows that the failed setup below still writes 5, while the
    // picture stays.
    floor->setScrollSpeed(9);
    bg->setupBackGrounds(999);
    EXPECT_EQ(floor->getContentSize().width, 701);
    EXPECT_FLOAT_EQ(floor->getScrollSpeed(), 5.0f);
    bg->releaseBackGrounds();
    EXPECT_EQ(bg->getBackGrounds(), nullptr);
    EXPECT_EQ(bg->getBackGroundByType(0), nullptr);
}
