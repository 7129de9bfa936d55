/*
 * Steps the engine's director frame by frame to test a bitmap-font label, a rolling number that
 * displays itself through such a label, and a gauge that animates its fill ratio. The rolling
 * number advances by a fixed amount per frame, while the gauge advances by elapsed time, so the
 * gauge tests choose their frame length with care. Small delegate watchers record when and how
 * often each widget reports, which lets the tests demand exactly one finish. Widgets are
 * configured and put on the running scene first, and only then animated. The last test builds both
 * widgets from a scene file through their loaders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/widgets/VQLabelBMFont.h"
#include "app/widgets/VQLabelRollNumber.h"
#include "app/widgets/VQLabelRollNumberDelegate.h"
#include "app/widgets/VQSpriteGaugeOfSceneEditor.h"
#include "app/widgets/VQSpriteGaugeOfSceneEditorDelegate.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/scenefile/SceneFileReader.h"
#include "engine/testing/Fixtures.h"
#include "support/EngineTest.h"

using engine::Fixtures;

namespace {

class Widgets : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Covers the digits, the signs and the letters the tests display. The font's own size is
        // 32, the base of the scale values expected below.
        std::string chars = "0123456789.-+ HITptx";
        env.writeAsset(VQLabelRollNumber::kFontFile, Fixtures::fnt(32, Fixtures::glyphs(chars, 10), "std.png"));
        env.writeAsset("fonts/std.png", Fixtures::pngHeader(128, 128));
        scene_ = engine::Scene::create();
        engine::Director::shared().runWithScene(scene_);
        // One step makes the new scene the running one, so widgets added later enter the stage.
        frame();
    }
    void frame(float dt = 1.0f / 30) { engine::Director::shared().step(dt); }
    engine::Scene* scene_ = nullptr;
};

// Counts instead of setting a flag, so that a second finish would be noticed.
struct RollWatcher : VQLabelRollNumberDelegate {
    int finishes = 0;
    void onRollFinish(VQLabelRollNumber*) override { ++finishes; }
};

struct GaugeWatcher : VQSpriteGaugeOfSceneEditorDelegate {
    // The test loop advances this before each step, so an event is recorded under the number of
    // the frame that caused it, counted from 1.
    int frame = 0;
    std::vector<int> maxFrames;
    std::vector<int> endFrames;
    void onGaugeMax(VQSpriteGaugeOfSceneEditor*) override { maxFrames.push_back(frame); }
    void onGaugeAnimationEnd(VQSpriteGaugeOfSceneEditor*) override { endFrames.push_back(frame); }
};

}  // namespace

// --- Bitmap-font label

TEST_F(Widgets, BitmapLabelScalesByContentScaleAndDesignPoints) {
    // The scale is the wanted size divided by the font's 32, times the content scale: 16 gives
    // 0.5, and 32 at a content scale of 2 gives 2.0.
    VQLabelBMFont* own = VQLabelBMFont::create("12", VQLabelRollNumber::kFontFile, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getScale(), 1.0f);  // size 0 keeps the font's own size
    EXPECT_EQ(VQLabelBMFont::create("1", VQLabelRollNumber::kFontFile, 16)->getScale(), 0.5f);
    engine::Director::shared().setContentScaleFactor(2.0f);
    EXPECT_EQ(VQLabelBMFont::create("1", VQLabelRollNumber::kFontFile, 32)->getScale(), 2.0f);
    // A missing font yields null, not an empty label, so callers have to check.
    EXPECT_EQ(VQLabelBMFont::create("1", "fonts/missing.fnt", 32), nullptr);
}

// --- Rolling number

namespace {

struct RollRun {
    std::vector<std::string> shown;  // the view label's text after each frame
    int finishes = 0;
    // The first frame by which the finish was reported, counted from 1, or 0 if it never was.
    int frames = 0;
};

// Rolls from `before` to `after` on a label on stage and records what each frame shows.
RollRun roll(engine::Scene* scene, int type, float before, float after, float step, int maxFrames = 200) {
    auto* label = VQLabelRollNumber::create();
    // The label goes on stage before the roll, because its view label is made when it enters.
    scene->addChild(label);
    RollWatcher watcher;
    label->setDelegate(&watcher);
    label->setRollType(type);
    label->setBeforeNumber(before);
    // A roll begins at the current number, not at the before number, so both are set.
    label->setNowNumber(before);
    label->setAfterNumber(after);
    label->setLoopAddNumber(step);
    label->actionRoll();
    RollRun run;
    // Runs on to maxFrames after the finish, so a repeated report or a later change of the text
    // would show up.
    for (int f = 0; f < maxFrames; ++f) {
        engine::Director::shared().step(1.0f / 30);
        // Without a usable font there is no view label, and the frame is recorded as an empty
        // text.
        run.shown.push_back(label->getViewLabel() ? label->getViewLabel()->getString() : "");
        if (watcher.finishes && !run.frames) run.frames = f + 1;
    }
    run.finishes = watcher.finishes;
    // The watcher is local to this function, so the label that points to it leaves the stage
    // first.
    label->removeFromParent();
    return run;
}

}  // namespace

TEST_F(Widgets, RollUpCountsOneSecondOfFramesToTheEnd) {
    // A step of 0 asks the label to work it out: 300 over the 30 frames of one second is 10 per
    // frame. Index 29 is the thirtieth frame and shows the final number.
    RollRun run = roll(scene_, VQLabelRollNumber::ROLL_UP_INT, 0, 300, 0);
    EXPECT_EQ(run.shown[0], "10");
    EXPECT_EQ(run.shown[1], "20");
    EXPECT_EQ(run.shown[28], "290");
    EXPECT_EQ(run.shown[29], "300");
    EXPECT_EQ(run.frames, 30);
    EXPECT_EQ(run.finishes, 1);
    EXPECT_EQ(run.shown.back(), "300");
}

TEST_F(Widgets, RollsEndExactlyOnceInEitherDirection) {
    struct Case {
        const char* name;
        int type;
        float before, after, step;
        int frames;
        const char* last;
    };
    // The last step is cut off at the target: up to 10 by 3 goes 3, 6, 9, 10 and takes four
    // frames. The numbers decide the direction, not the type, as the up roll from 50 to 20 shows.
    // Equal numbers still need one frame to report the finish.
    const Case cases[] = {
        {"down 100 to 40", VQLabelRollNumber::ROLL_DOWN_INT, 100, 40, 0, 30, "40"},
        {"down with a given step", VQLabelRollNumber::ROLL_DOWN_INT, 10, 0, 4, 3, "0"},
        {"up with a step that overshoots", VQLabelRollNumber::ROLL_UP_INT, 0, 10, 3, 4, "10"},
        {"up type rolling down", VQLabelRollNumber::ROLL_UP_INT, 50, 20, 0, 30, "20"},
        {"equal numbers", VQLabelRollNumber::ROLL_UP_INT, 50, 50, 0, 1, "50"},
        {"one decimal down", VQLabelRollNumber::ROLL_DOWN_DECIMAL, 3, 0, 0, 30, "0.0"},
    };
    for (const auto& c : cases) {
        RollRun run = roll(scene_, c.type, c.before, c.after, c.step);
        EXPECT_EQ(run.frames, c.frames) << c.name;
        EXPECT_EQ(run.finishes, 1) << c.name;
        EXPECT_EQ(run.shown.back(), c.last) << c.name;
    }
}

TEST_F(Widgets, RollDownShowsEachStep) {
    // Ten less 4 is 6, then 2; the third step would reach -2 and stops at 0.
    RollRun run = roll(scene_, VQLabelRollNumber::ROLL_DOWN_INT, 10, 0, 4);
    EXPECT_EQ(run.shown[0], "6");
    EXPECT_EQ(run.shown[1], "2");
    EXPECT_EQ(run.shown[2], "0");
}

TEST_F(Widgets, OneDecimalRollAdvancesAThirtiethPerFrame) {
    EXPECT_FLOAT_EQ(VQLabelRollNumber::calcLoopAddNumber(0, 1), 1.0f / 30);
    RollRun run = roll(scene_, VQLabelRollNumber::ROLL_UP_DECIMAL, 0, 1, 0);
    // One thirtieth is about 0.03 and shows as 0.0. Three frames make 0.1 and fifteen make 0.5.
    EXPECT_EQ(run.shown[0], "0.0");
    EXPECT_EQ(run.shown[2], "0.1");
    EXPECT_EQ(run.shown[14], "0.5");
    EXPECT_EQ(run.shown.back(), "1.0");
    EXPECT_EQ(run.frames, 30);
    EXPECT_EQ(run.finishes, 1);
}

TEST_F(Widgets, StepDividesByTheRoundedFramesOfOneSecond) {
    // One second holds 60 frames here, so 300 is split into steps of 5. In the second case 1 /
    // 0.0333 is 30.03, and without the rounding the step would be about 9.99.
    engine::Director::shared().setAnimationInterval(1.0 / 60);
    EXPECT_FLOAT_EQ(VQLabelRollNumber::calcLoopAddNumber(0, 300), 5.0f);
    engine::Director::shared().setAnimationInterval(0.0333);  // 30.03 frames: 30
    EXPECT_FLOAT_EQ(VQLabelRollNumber::calcLoopAddNumber(0, 300), 10.0f);
}

TEST_F(Widgets, ARollStartsFromTheShownNumberSoCallersSetItFirst) {
    auto* label = VQLabelRollNumber::create();
    scene_->addChild(label);
    label->setBeforeNumber(100);
    label->setAfterNumber(130);
    // The step comes from the before and after numbers, (130 - 100) / 30 = 1, but the count starts
    // at the current number. The first frame therefore gives 1, not 101.
    label->actionRoll();  // now is still 0
    frame();
    EXPECT_EQ(label->getNowNumber(), 1.0f);
    EXPECT_EQ(label->getLoopAddNumber(), 1.0f);
}

TEST_F(Widgets, TheBitmapLabelTakesOverTheTextWithPrefixAndSuffix) {
    auto* label = VQLabelRollNumber::create();
    label->setString("HIT");
    label->setFontSize(16);
    label->setContentSize(engine::Size(100, 40));
    // Entering the stage creates the view label, moves the text into it and empties the label's
    // own, so the text is not held twice. The view sits at the centre of the 100 by 40 content, at
    // (50, 20).
    scene_->addChild(label);
    VQLabelBMFont* view = label->getViewLabel();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getString(), "HIT");
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(view->getParent(), label);
    EXPECT_EQ(view->getPosition(), engine::Vec2(50, 20));
    EXPECT_EQ(view->getScale(), 0.5f);

    label->setPrefixStr("+");
    label->setSuffixStr("pt");
    label->setAfterNumber(7);
    // Shows the after number at once, without a roll, between the prefix and the suffix.
    label->updateEnd();
    EXPECT_EQ(view->getString(), "+7pt");
    EXPECT_TRUE(label->isRollFinish());
}

TEST_F(Widgets, WithoutItsFontARollStillEnds) {
    env.writeAsset(VQLabelRollNumber::kFontFile, "no font");
    // The valid font from SetUp() may still be cached; purging makes the label read the replaced
    // file.
    engine::Director::shared().purgeCachedData();
    RollRun run = roll(scene_, VQLabelRollNumber::ROLL_UP_INT, 0, 30, 0, 40);
    // The finish must not depend on there being something to draw, or whoever waits for the
    // delegate would wait forever.
    EXPECT_EQ(run.finishes, 1);
    EXPECT_EQ(run.shown.back(), "");
}

// --- Gauge

namespace {

// Size and scale are set before addChild(), because the gauge takes its full size and its way of
// filling from how it was placed.
VQSpriteGaugeOfSceneEditor* placedGauge(engine::Scene* scene, float scaleX) {
    auto* gauge = VQSpriteGaugeOfSceneEditor::create();
    gauge->setContentSize(engine::Size(200, 20));
    gauge->setScaleX(scaleX);
    scene->addChild(gauge);
    return gauge;
}

// A by-width gauge on stage, told to `watcher`, set to go from start by add.
VQSpriteGaugeOfSceneEditor* watchedGauge(engine::Scene* scene, GaugeWatcher& watcher, float start, float add) {
    // A horizontal scale of 1 selects filling by width, so the content width can be read as the
    // ratio times 200.
    VQSpriteGaugeOfSceneEditor* gauge = placedGauge(scene, 1.0f);
    gauge->setDelegate(&watcher);
    gauge->setGaugePerStart(start);
    gauge->setGaugePerAdd(add);
    return gauge;
}

}  // namespace

// Only one of the two quantities moves in each mode. Stretched by 2, a ratio of 0.5 gives scale
// 1.0 and the width stays 200; unstretched, a ratio of 0.25 gives width 50 and the scale stays 1.
TEST_F(Widgets, GaugeFillsByScaleWhenPlacedStretchedElseByWidth) {
    VQSpriteGaugeOfSceneEditor* byScale = placedGauge(scene_, 2.0f);
    byScale->setGaugePerStart(0.5f);
    EXPECT_TRUE(byScale->isScaleMode());
    EXPECT_EQ(byScale->getScaleX(), 1.0f);
    EXPECT_EQ(byScale->getContentSize().width, 200.0f);

    VQSpriteGaugeOfSceneEditor* byWidth = placedGauge(scene_, 1.0f);
    byWidth->setGaugePerStart(0.25f);
    EXPECT_FALSE(byWidth->isScaleMode());
    EXPECT_EQ(byWidth->getContentSize(), engine::Size(50, 20));
    EXPECT_EQ(byWidth->getScaleX(), 1.0f);
}

TEST_F(Widgets, GaugeRatioSetBeforeEnteringKeepsThePlacedSize) {
    auto* gauge = VQSpriteGaugeOfSceneEditor::create();
    gauge->setContentSize(engine::Size(200, 20));
    // If the ratio 0 were applied to the width before the gauge has noted its full size, the 200
    // would be lost and no later ratio could restore it.
    gauge->setGaugePerStart(0.0f);
    scene_->addChild(gauge);
    gauge->setGaugePerStart(1.0f);
    EXPECT_EQ(gauge->getContentSize().width, 200.0f);
}

TEST_F(Widgets, GaugeLoopsThroughEachMaximumAndFinishesAtTheEndRatio) {
    GaugeWatcher watcher;
    // The gauge covers one full length per second, or 0.125 per frame here. It needs 2 frames from
    // 0.75 to the first maximum, 8 more to the second and 2 more to the end: 0.75 + 1.5 = 2.25
    // leaves 0.25. These fractions are exact in binary, so the frames and the ratio can be
    // compared exactly.
    VQSpriteGaugeOfSceneEditor* gauge = watchedGauge(scene_, watcher, 0.75f, 1.5f);
    gauge->runAnimation();
    for (watcher.frame = 1; watcher.frame <= 20; ++watcher.frame) frame(0.125f);
    EXPECT_EQ(watcher.maxFrames, (std::vector<int>{2, 10}));  // 0.25 s and 1.25 s
    EXPECT_EQ(watcher.endFrames, std::vector<int>{12});      // 1.5 s
    EXPECT_EQ(gauge->getGaugePerNow(), 0.25f);
    EXPECT_EQ(gauge->getContentSize().width, 50.0f);
    EXPECT_FALSE(gauge->isAnimating());
}

TEST_F(Widgets, GaugeWithTheDocumentedNumbersReportsTwoMaximaAndEndsAtThreeTenths) {
    GaugeWatcher watcher;
    // 0.8 + 1.5 = 2.3, so two maxima and an end at 0.3 after 1.5 s, which is frame 45. Neither 0.8
    // nor 1/30 is exact in binary, so a frame of tolerance is allowed.
    VQSpriteGaugeOfSceneEditor* gauge = watchedGauge(scene_, watcher, 0.8f, 1.5f);
    gauge->setAnimationSpeedPer(1.0f);
    gauge->runAnimation();
    for (watcher.frame = 1; watcher.frame <= 60; ++watcher.frame) frame(1.0f / 30);
    ASSERT_EQ(watcher.maxFrames.size(), 2u);
    EXPECT_NEAR(watcher.maxFrames[0], 6, 1);   // about 0.2 s
    EXPECT_NEAR(watcher.maxFrames[1], 36, 1);  // about 1.2 s
    ASSERT_EQ(watcher.endFrames.size(), 1u);
    EXPECT_NEAR(watcher.endFrames[0], 45, 1);
    EXPECT_NEAR(gauge->getGaugePerNow(), 0.3f, 1e-5);
}

TEST_F(Widgets, GaugeWithoutAutoLoopPausesAtEachMaximumUntilRunAgain) {
    GaugeWatcher watcher;
    VQSpriteGaugeOfSceneEditor* gauge = watchedGauge(scene_, watcher, 0.75f, 1.5f);
    gauge->setAnimationAutoLoopByMax(false);
    gauge->runAnimation();
    gauge->setAnimationAutoLoopByMax(true);  // ignored while animating
    for (watcher.frame = 1; watcher.frame <= 6; ++watcher.frame) frame(0.125f);
    EXPECT_EQ(watcher.maxFrames, std::vector<int>{2});
    // The pause holds the gauge full; frames 3 to 6 pass without moving it.
    EXPECT_FALSE(gauge->isAnimating());
    EXPECT_EQ(gauge->getGaugePerNow(), 1.0f);
    EXPECT_EQ(gauge->getContentSize().width, 200.0f);

    // The first run used 0.25 of the 1.5, so two more runs are needed: this one covers a full
    // length and pauses at frame 14, and the next covers the remaining 0.25 in two frames.
    gauge->runAnimation();  // goes on from 0
    EXPECT_EQ(gauge->getGaugePerNow(), 0.0f);
    for (watcher.frame = 7; watcher.frame <= 20; ++watcher.frame) frame(0.125f);
    EXPECT_EQ(watcher.maxFrames, (std::vector<int>{2, 14}));  // 8 more frames of 0.125 s
    EXPECT_TRUE(watcher.endFrames.empty());

    gauge->runAnimation();
    for (watcher.frame = 21; watcher.frame <= 30; ++watcher.frame) frame(0.125f);
    EXPECT_EQ(watcher.endFrames, std::vector<int>{22});
    EXPECT_EQ(gauge->getGaugePerNow(), 0.25f);
}

TEST_F(Widgets, FinishingEarlyJumpsToTheEndOnceAndLeavingTheStagePauses) {
    GaugeWatcher watcher;
    VQSpriteGaugeOfSceneEditor* gauge = watchedGauge(scene_, watcher, 0.5f, 0.25f);
    gauge->runAnimation();
    frame(0.125f);
    // Jumps to 0.5 + 0.25 = 0.75 although only half of the way was done. The second call finds the
    // animation over and reports nothing.
    gauge->finishAnimation();
    gauge->finishAnimation();
    EXPECT_EQ(watcher.endFrames.size(), 1u);
    EXPECT_EQ(gauge->getGaugePerNow(), 0.75f);

    gauge->setGaugePerStart(0.0f);
    // Long enough that the animation cannot have ended by itself when the gauge leaves the stage.
    gauge->setGaugePerAdd(5.0f);
    gauge->runAnimation();
    // Removal drops the scene's reference, so the test holds its own until the scene has taken the
    // gauge back.
    gauge->retain();
    gauge->removeFromParent();
    EXPECT_FALSE(gauge->isAnimating());
    scene_->addChild(gauge);
    gauge->release();
    const float elapsed = gauge->elapsed();
    gauge->runAnimation();  // resumes where it stopped
    // The elapsed time grows from the value it had on return and does not restart at 0.
    frame(0.125f);
    EXPECT_FLOAT_EQ(gauge->elapsed(), elapsed + 0.125f);
}

TEST_F(Widgets, GaugeFinishedByItsDelegateAtAMaximumStaysAtTheEndRatio) {
    struct FinishAtMax : GaugeWatcher {
        void onGaugeMax(VQSpriteGaugeOfSceneEditor* gauge) override {
            GaugeWatcher::onGaugeMax(gauge);
            // Ends the animation from inside the gauge's own update. The update must not go on
            // with its earlier ratio afterwards, or it would overwrite the end ratio. Both events
            // fall in frame 2, and the second maximum, otherwise due in frame 10, does not come.
            gauge->finishAnimation();  // a tap that skips the rest, at the level-up
        }
    } watcher;
    VQSpriteGaugeOfSceneEditor* gauge = watchedGauge(scene_, watcher, 0.75f, 1.5f);
    gauge->runAnimation();
    for (watcher.frame = 1; watcher.frame <= 20; ++watcher.frame) frame(0.125f);
    EXPECT_EQ(watcher.maxFrames, std::vector<int>{2});
    EXPECT_EQ(watcher.endFrames, std::vector<int>{2});
    EXPECT_EQ(gauge->getGaugePerNow(), 0.25f);
    EXPECT_EQ(gauge->getContentSize().width, 50.0f);
    EXPECT_FALSE(gauge->isAnimating());
}

// Ratios computed from a reply ("EXP_GET" below 0, bands below "EXP_BEFORE", bad numbers).
struct GaugeDomainCase {
    const char* name;
    float start, add;
    // How many times the gauge must report being full on the way.
    size_t maxima;
    float endRatio;
};

TEST_F(Widgets, EveryGaugeAnimationEndsOnceWithItsMaxima) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // An add that is negative, infinite or not a number counts as 0, so the gauge ends where it
    // started. A start below 0, above 1 or not a number behaves like 0. Landing exactly on full
    // reports the maximum and ends at 0.0, not 1.0, and 0.8 + 2.5 = 3.3 gives three maxima and
    // 0.3.
    const GaugeDomainCase cases[] = {
        {"negative add", 0.5f, -0.75f, 0, 0.5f},
        {"add far below the start", 0.25f, -3.0f, 0, 0.25f},
        {"negative start", -0.5f, 0.25f, 0, 0.25f},
        {"start above full", 1.5f, 0.5f, 0, 0.5f},
        {"NaN start", nan, 0.5f, 0, 0.5f},
        {"NaN add", 0.5f, nan, 0, 0.5f},
        {"infinite add", 0.25f, inf, 0, 0.25f},
        {"add of exactly 1", 0.0f, 1.0f, 1, 0.0f},
        {"add of 2.5", 0.0f, 2.5f, 2, 0.5f},
        {"add of 2.5 from 0.8", 0.8f, 2.5f, 3, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GaugeWatcher watcher;
        VQSpriteGaugeOfSceneEditor* gauge = watchedGauge(scene_, watcher, c.start, c.add);
        EXPECT_GE(gauge->getContentSize().width, 0.0f);
        gauge->runAnimation();
        // Tracks the smallest width over the whole run, since a negative one could appear in the
        // middle and be gone by the end.
        float narrowest = gauge->getContentSize().width;
        // 120 frames are 4 s, longer than the longest case, which takes 2.5 s.
        for (watcher.frame = 1; watcher.frame <= 120; ++watcher.frame) {
            frame(1.0f / 30);
            narrowest = std::min(narrowest, gauge->getContentSize().width);
        }
        EXPECT_EQ(watcher.maxFrames.size(), c.maxima);
        ASSERT_EQ(watcher.endFrames.size(), 1u);
        EXPECT_FALSE(gauge->isAnimating());
        EXPECT_NEAR(gauge->getGaugePerNow(), c.endRatio, 1e-5);
        EXPECT_GE(narrowest, 0.0f);
        // The watcher lives for one case only, so the gauge is taken off the stage before the
        // watcher goes.
        gauge->removeFromParent();
    }
}

// --- Scene files

TEST_F(Widgets, SceneFilesBuildBothWidgetsThroughTheirLoaders) {
    // "class" picks the registered loader, while "base" names the plain node type beneath it. The
    // horizontal scale of 2.0 is what puts the gauge into scale mode.
    engine::MemorySceneFiles::shared().put("ccbi/test/Widgets.ccbi", R"({
      "format": "vq-scene", "version": 1,
      "root": { "base": "Layer", "children": [
        { "base": "TextLabel", "class": "VQLabelRollNumber", "tag": 1, "text": "0", "fontSize": 32 },
        { "base": "Sprite", "class": "VQSpriteGaugeOfSceneEditor", "tag": 2, "scale": [2.0, 1.0] }
      ] }
    })");
    auto& registry = engine::LoaderRegistry::shared();
    registry.registerLoader(VQLabelRollNumber::kClassName, VQLabelRollNumber::loader());
    registry.registerLoader(VQSpriteGaugeOfSceneEditor::kClassName, VQSpriteGaugeOfSceneEditor::loader());
    engine::Node* root = engine::SceneFileReader::create()->read("ccbi/test/Widgets.ccbi");
    // The registry is shared by the whole process, so the loaders are removed straight after
    // reading, before an ASSERT can leave the test early.
    registry.unregisterLoader(VQLabelRollNumber::kClassName);
    registry.unregisterLoader(VQSpriteGaugeOfSceneEditor::kClassName);
    ASSERT_NE(root, nullptr);

    // The cast gives null if the reader had built only the plain base node, so it proves that the
    // loader was used.
    auto* number = dynamic_cast<VQLabelRollNumber*>(root->getChildByTag(1));
    auto* gauge = dynamic_cast<VQSpriteGaugeOfSceneEditor*>(root->getChildByTag(2));
    ASSERT_NE(number, nullptr);
    ASSERT_NE(gauge, nullptr);
    // The fill mode and the view label are settled on entering the stage, so both checks come
    // after this.
    scene_->addChild(root);
    EXPECT_TRUE(gauge->isScaleMode());
    EXPECT_NE(number->getViewLabel(), nullptr);
}
