/*
 * Opens the unit mix scene on hand-written JSON replies and checks what it shows, from the
 * material stage through the gauge and level-ups to the closing loop. SetUp packages the scene
 * files and pictures, registers the scenes and sets the address, so it has to run before open().
 * After that a test advances time with play() or playToTheLoop() and reads labels, gauge and
 * timelines from the live layers, which contents() and result() look up afresh on each call.
 * Timelines and sounds are read from the shared Journal, which keeps growing, so the helpers work
 * from a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FeatureTestSupport.h"
#include "app/widgets/VQSpriteGaugeOfSceneEditor.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "feature/FeatureSkipButton.h"
#include "feature/UnitMixLayer.h"
#include "feature/UnitMixMaterialLayer.h"
#include "feature/UnitMixResultLayer.h"
#include "feature/UnitMixScene.h"

namespace {

// SetUp stores this path as the scene's address and open() passes the same one with the reply, so
// both have to come from this one constant.
constexpr const char* kPath = "unit/mix/1";
// The worked example: levels 8 -> 10 of 10 through two full bars, skill 1 -> 3.
constexpr const char* kExample =
    R"({"error_cd":100000,"RESULT_URL":"/feature/after/mix","CARD_COUNT":3,"MATE_CARD_ID1":100322,
        "MATE_CARD_ID2":100415,"MATE_CARD_ID3":100508,"BASE_CARD_ID":100101,"UP_LV":2,"EXP":"100,250,400",
        "EXP_FIRST":0,"BEFORE_EXP":50,"GET_EXP":300,"HP":"500,20,0","ATK":"100,5,5","LV_NOW":8,"LV_MAX":10,
        "LV_NOW_SKILL":1,"UP_LV_SKILL":2,"LV_MAX_SKILL":5})";

using L = UnitMixResultLayer::Label;

class UnitMixSceneTest : public FeatureTest {
protected:
    // The base fixture is set up first. Ten material files are packaged because the scene picks
    // one by the number of cards: CARD_COUNT 3 in kExample uses the file ending in _3.
    void SetUp() override {
        FeatureTest::SetUp();
        for (int n = 1; n <= 10; ++n) {
            const std::string file = "ccbi/unitmix/UnitMixMaterialLayer_" + std::to_string(n) + ".ccbi";
            usePackagedAssets({file.c_str()});
        }
        usePackagedAssets({"ccbi/unitmix/UnitMixResultLayer.ccbi", "ccbi/unitmix/UnitMixMaskLayer.ccbi",
                           "images/common/empty.png", "phtml/img/swf/common/skip.png", "phtml/img/swf/unitmix/bg.jpg",
                           "phtml/img/swf/unitmix/magic_circle.png", "phtml/img/swf/unitmix/txt_success2.png"});
        // These ids are MATE_CARD_ID1 to MATE_CARD_ID3 of kExample. The base card, 100101, has its
        // picture in the char folder instead of flash, so a mix-up of the two folders shows in the
        // path checks.
        for (const char* id : {"100322", "100415", "100508"})
            writePicture(std::string("phtml/sp/image/card/flash/") + id + ".png");
        writePicture("phtml/sp/image/card/char/100101.png");
        UnitMixScene::registerScenes(SceneManager::sharedManager());
        UnitMixScene::_accessUrl = kPath;
    }

    UnitMixScene* open(const std::string& json) {
        return openFeature<UnitMixScene>(scene_def::UNIT_MIX_SCENE, kPath, json);
    }
    static UnitMixLayer* contents() { return topContentsLayer<UnitMixLayer>(); }
    // Null while no contents layer is on top. text() uses the result without checking, so it may
    // be called only after a successful open().
    static UnitMixResultLayer* result() { return contents() ? contents()->getResultLayer() : nullptr; }
    static std::string text(L label) {
        engine::TextLabel* l = result()->getLabel(label);
        return l ? l->getString() : "<none>";
    }
    // Collects the texts in enum order, so two snapshots can be compared entry by entry.
    static std::vector<std::string> labels() {
        std::vector<std::string> all;
        for (int i = 0; i < UnitMixResultLayer::LABEL_COUNT; ++i) all.push_back(text(static_cast<L>(i)));
        return all;
    }
    // Counts gauge sounds over the whole Journal, including those from before the part under test.
    // Callers subtract an earlier count.
    static int sounds() {
        int n = 0;
        for (const auto& e : engine::Journal::shared().find("audio", "playEffect"))
            n += e.field("path").find("se/gauge.mp3") != std::string::npos;
        return n;
    }
    static void tap() { tapCentre(); }
    // Calls the button's handler directly, without hit testing. The last test goes through a real
    // touch on the button.
    static void skip() { contents()->onPressButtonToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE); }

    // What the result shows each time its running timeline changes, until "loop" runs.
    struct Moment {
        // Name of the timeline whose start caused this snapshot.
        std::string timeline;
        int levelUps;
        // Share of the current level's bar that is filled, where 1 is a full bar.
        float gauge;
        bool gaugeRunning;
        std::string lvBefore, hpBefore, hpPlus, lvPlus, skillBefore, skillPlus;
        bool lvMax;
    };
    // Steps one frame at a time and takes a snapshot for each result timeline that starts. It
    // returns right after "loop" starts, not after it has played. If "loop" never comes it gives
    // up after 600 frames and returns what it has, so callers check the list before they index it.
    std::vector<Moment> playToTheLoop() {
        // The Journal records timelines of other scene files too; entries with names outside this
        // list are dropped.
        static const std::vector<std::string> kResultTimelines = {"start", "levelup", "skillup", "end", "loop"};
        std::vector<Moment> moments;
        // Starts behind the entries already there, so a timeline that began before this call is
        // not reported.
        size_t seen = engine::Journal::shared().find("scenefile", "runTimeline").size();
        // The empty() test has to come first, since back() on an empty vector is undefined.
        for (int i = 0; i < 600 && (moments.empty() || moments.back().timeline != "loop"); ++i) {
            frame(1);
            // Fetched anew each frame, while the index in seen carries over. This holds only as
            // long as nobody clears the Journal in between.
            const std::vector<engine::JournalEntry> runs = engine::Journal::shared().find("scenefile", "runTimeline");
            UnitMixResultLayer* r = result();
            // Several timelines may start within one frame. Each gets its own entry, but they all
            // show the state at the end of that frame.
            for (; seen < runs.size(); ++seen) {
                const std::string name = runs[seen].field("name");
                // The result layer exists before it joins the tree, so entries are skipped until
                // it has a parent.
                if (!r || !r->getParent() ||
                    std::find(kResultTimelines.begin(), kResultTimelines.end(), name) == kResultTimelines.end())
                    continue;
                moments.push_back(Moment{
                    name, r->getLevelUpCount(), r->getExpBar()->getGaugePerNow(), r->getExpBar()->isAnimating(),
                    text(L::LV_BEFORE_LABEL), text(L::HP_BEFORE_LABEL), text(L::HP_PLUS_LABEL), text(L::LV_PLUS_LABEL),
                    text(L::SKILL_LV_BEFORE_LABEL), text(L::SKILL_LV_PLUS_LABEL), r->getLvMaxSprite()->isVisible()});
                // Leaves only the inner loop; the outer condition then sees "loop" as the last
                // entry and stops as well.
                if (name == "loop") break;
            }
        }
        return moments;
    }
};

TEST_F(UnitMixSceneTest, MaterialsMakeWayForTheResultWithItsBackgroundAndCircleCopies) {
    UnitMixScene* scene = open(kExample);
    ASSERT_NE(contents(), nullptr);
    EXPECT_EQ(scene->getFooterLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(music(), "sounds/web/bgm/feature.mp3");
    // The extra reference keeps the layer alive after the contents layer lets go of it, so its
    // parent can still be read below.
    engine::RefPtr<UnitMixMaterialLayer> materials(contents()->getMaterialLayer());  // forgotten after its start
    ASSERT_NE(materials.get(), nullptr);
    ASSERT_EQ(materials->getSpriteArray().size(), 3u);  // file _3
    EXPECT_TRUE(endsWith(materials->getUnitSprite()->getTexture()->path(), "card/char/100101.png"));
    EXPECT_TRUE(endsWith(materials->getSpriteArray()[2]->getTexture()->path(), "card/flash/100508.png"));
    // The result is built at the start but stays outside the tree while the materials play.
    EXPECT_EQ(result()->getParent(), nullptr);

    play(0.6f);
    EXPECT_EQ(contents()->getMaterialLayer(), nullptr);
    EXPECT_EQ(materials->getParent(), nullptr);
    ASSERT_EQ(result()->getParent(), contents());
    engine::Node* bg = result()->getParentBgNode();
    engine::Node* circle = result()->getParentCircleNode();
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(circle, nullptr);
    // The copies hang on the contents layer, not on the result. Their negative orders put them
    // behind siblings at 0, with the background lowest.
    EXPECT_EQ(bg->getParent(), contents());
    EXPECT_EQ(bg->getLocalZOrder(), -2);
    EXPECT_EQ(circle->getLocalZOrder(), -1);
    // The original's position is relative to the result layer. The copy has a different parent, so
    // the result's own offset must be added for it to land on the same spot.
    EXPECT_EQ(bg->getPosition().x, result()->getBgNode()->getPosition().x + result()->getPosition().x);
    EXPECT_FALSE(circle->isVisible());
    ASSERT_EQ(circle->getChildrenCount(), 1u);
    EXPECT_EQ(circle->getChildren()[0]->numberOfRunningActions(), 1u);  // turning for ever
    EXPECT_TRUE(endsWith(result()->getUnitSprite()->getTexture()->path(), "card/char/100101.png"));
    EXPECT_EQ(text(L::LV_BEFORE_LABEL), "8");
    EXPECT_EQ(text(L::LV_MAX_LABEL), "/10");
    EXPECT_EQ(text(L::SKILL_LV_MAX_LABEL), "/5");
    EXPECT_EQ(text(L::HP_BEFORE_LABEL), "500");
    EXPECT_EQ(text(L::STR_BEFORE_LABEL), "100");
    EXPECT_EQ(text(L::HP_PLUS_LABEL), "");
    // BEFORE_EXP 50 lies in the first band, from EXP_FIRST 0 to 100, so the bar starts half full.
    EXPECT_EQ(result()->getExpBar()->getGaugePerNow(), 0.5f);
    play(0.25f);  // the file calls onCircleStart at 0.2 s
    EXPECT_TRUE(circle->isVisible());
}

// The gauge runs from 50 to 50 + 300 = 350 experience. It fills at 100 for level 9 and at 250 for
// level 10, then stops 100 into the 150 wide band up to 400, which is two thirds.
TEST_F(UnitMixSceneTest, TheGaugePausesAtEachFullBarForItsLevelUpThenSkillUpsEndAndLoop) {
    open(kExample);
    const int soundsBefore = sounds();
    const std::vector<Moment> m = playToTheLoop();
    std::vector<std::string> timelines;
    for (const Moment& moment : m) timelines.push_back(moment.timeline);
    // Stops the test if the count is wrong, because the lines below index up to m[6].
    ASSERT_EQ(timelines,
              (std::vector<std::string>{"start", "levelup", "levelup", "skillup", "skillup", "end", "loop"}));
    // Level 9: paused at the full bar, its rise of 20 HP.
    EXPECT_EQ(m[1].levelUps, 1);
    EXPECT_EQ(m[1].gauge, 1.0f);
    EXPECT_FALSE(m[1].gaugeRunning);
    EXPECT_EQ(m[1].lvBefore, "9");
    EXPECT_EQ(m[1].lvPlus, "+1");
    // The HP list "500,20,0" holds the starting value and then one rise per level: 500, 520, 520.
    EXPECT_EQ(m[1].hpBefore, "520");
    EXPECT_EQ(m[1].hpPlus, "+20");
    EXPECT_FALSE(m[1].lvMax);
    // Level 10, the maximum: no HP rise, the mark from here on.
    EXPECT_EQ(m[2].levelUps, 2);
    EXPECT_EQ(m[2].gauge, 1.0f);
    EXPECT_EQ(m[2].lvBefore, "10");
    // A rise of 0 shows as an empty label, not as "+0".
    EXPECT_EQ(m[2].hpPlus, "");
    EXPECT_TRUE(m[2].lvMax);
    // Skill levels 2 and 3, the gauge two thirds into the last level.
    EXPECT_NEAR(m[3].gauge, 2.0f / 3.0f, 1e-4f);
    // The fill has already come to rest when the first skill-up starts.
    EXPECT_FALSE(m[3].gaugeRunning);
    EXPECT_EQ(m[3].skillBefore, "2");
    EXPECT_EQ(m[3].skillPlus, "+1");
    EXPECT_EQ(m[3].lvPlus, "");
    EXPECT_EQ(m[4].skillBefore, "3");
    EXPECT_TRUE(m[6].lvMax);
    // The gauge's start and its two resumptions, and each skill-up.
    EXPECT_EQ(sounds() - soundsBefore, 5);

    // For rows that changed, the running value moves from the before label to the after label, and
    // the up label shows the total gain.
    EXPECT_EQ(text(L::LV_BEFORE_LABEL), "");
    EXPECT_EQ(text(L::LV_AFTER_LABEL), "10");
    EXPECT_EQ(text(L::LV_UP_LABEL), "+2");
    EXPECT_EQ(text(L::SKILL_LV_AFTER_LABEL), "3");
    EXPECT_EQ(text(L::SKILL_LV_UP_LABEL), "+2");
    EXPECT_EQ(text(L::HP_AFTER_LABEL), "520");
    EXPECT_EQ(text(L::HP_UP_LABEL), "+20");
    // ATK "100,5,5" adds up to 110 over the two levels.
    EXPECT_EQ(text(L::STR_AFTER_LABEL), "110");
    EXPECT_EQ(text(L::DEF_BEFORE_LABEL), "0");  // unchanged rows keep their before value
    EXPECT_EQ(text(L::DEF_AFTER_LABEL), "");
}

TEST_F(UnitMixSceneTest, TapsDoNothingUntilTheLoopHasPlayedOnce) {
    open(kExample);
    // Eight taps spread over 2.4 s of the show; none of them may count, at once or later.
    for (int i = 0; i < 8; ++i) {
        tap();
        play(0.3f);
    }
    EXPECT_FALSE(leftForTheHub());
    playToTheLoop();
    tap();
    // "loop" has only just started here. Half a second later it has played through once and the
    // same tap leaves.
    EXPECT_FALSE(leftForTheHub());
    play(0.5f);
    EXPECT_TRUE(contents()->getLastState());
    tap();
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/feature/after/mix");
}

// The unskipped run supplies the expected labels, so this test needs no change when the worked
// example does.
TEST_F(UnitMixSceneTest, SkipDuringTheMaterialsOrTheFillGivesTheSameFinalLabels) {
    open(kExample);
    playToTheLoop();
    const std::vector<std::string> unskipped = labels();

    // At 0.1 s the materials are still on screen; at 1.3 s the result is up and its gauge is
    // filling.
    for (float skipAt : {0.1f, 1.3f}) {
        SCOPED_TRACE(skipAt);
        // GoogleTest runs SetUp before the body and TearDown after it, so tearing down first keeps
        // the pairs matched and gives each pass a fresh scene.
        TearDown();
        SetUp();
        open(kExample);
        play(skipAt);
        skip();
        EXPECT_EQ(result()->getParent(), contents());
        EXPECT_EQ(result()->runningTimelineName(), "loop");
        EXPECT_EQ(labels(), unskipped);
        EXPECT_TRUE(result()->getLvMaxSprite()->isVisible());
        // A skip jumps to "loop" but does not count as having played it, so a tap straight after
        // it is still ignored.
        EXPECT_FALSE(contents()->getLastState());
        tap();
        EXPECT_FALSE(leftForTheHub());
        play(0.5f);
        skip();  // the skip button leaves too, once "loop" has played
        EXPECT_TRUE(leftForTheHub());
    }
}

TEST_F(UnitMixSceneTest, NoLevelGainedAddsAPartBarAndLeavesTheRowsUnchanged) {
    open(R"({"error_cd":100000,"CARD_COUNT":1,"UP_LV":0,"EXP":"200","EXP_FIRST":100,"BEFORE_EXP":150,"GET_EXP":25,
             "HP":"500","LV_NOW":8,"LV_MAX":10})");
    play(0.6f);
    const std::vector<Moment> m = playToTheLoop();
    ASSERT_FALSE(m.empty());
    for (const Moment& moment : m) EXPECT_NE(moment.timeline, "levelup");
    // 150 is halfway from 100 to 200, and 25 more gives 75 / 100.
    EXPECT_FLOAT_EQ(result()->getExpBar()->getGaugePerNow(), 0.75f);
    EXPECT_EQ(text(L::LV_BEFORE_LABEL), "8");
    EXPECT_EQ(text(L::LV_AFTER_LABEL), "");
    EXPECT_EQ(text(L::LV_UP_LABEL), "");
    EXPECT_EQ(text(L::HP_BEFORE_LABEL), "500");
    EXPECT_EQ(text(L::HP_AFTER_LABEL), "");
    EXPECT_FALSE(result()->getLvMaxSprite()->isVisible());
}

TEST_F(UnitMixSceneTest, BrokenListsAndLevelsStillEndWithTheRowsShown) {
    // None of these replies carries BEFORE_EXP or GET_EXP, so the gauge is expected to stay at 0
    // whatever UP_LV claims.
    const char* replies[] = {
        R"({"error_cd":100000,"CARD_COUNT":1,"UP_LV":3,"EXP":"100","HP":"500","LV_NOW":8})",        // short lists
        R"({"error_cd":100000,"CARD_COUNT":1,"UP_LV":-2,"EXP":"100","HP":"500","LV_NOW":8})",       // negative
        R"({"error_cd":100000,"CARD_COUNT":1,"UP_LV":1,"EXP":"100,100","HP":"500,5","LV_NOW":8})",  // zero divisor
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        TearDown();
        SetUp();
        open(reply);
        play(0.6f);
        const std::vector<Moment> m = playToTheLoop();
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m.back().timeline, "loop");
        for (const Moment& moment : m) EXPECT_NE(moment.timeline, "levelup");
        EXPECT_EQ(result()->getExpBar()->getGaugePerNow(), 0.0f);
        // The value may sit in either label, depending on whether the row counts as changed.
        // Joining the two checks only that it is shown somewhere.
        EXPECT_NE(text(L::HP_BEFORE_LABEL) + text(L::HP_AFTER_LABEL), "");
        play(0.5f);
        tap();
        EXPECT_TRUE(leftForTheHub());
    }
}

TEST_F(UnitMixSceneTest, GreatSuccessSwapsTheSuccessPicture) {
    // The flag may arrive as a JSON boolean or as text, and the text "0" has to read as false
    // although it is not empty.
    for (const char* flag : {"true", "\"1\"", "\"0\""}) {
        SCOPED_TRACE(flag);
        TearDown();
        SetUp();
        open(std::string(R"({"error_cd":100000,"CARD_COUNT":1,"SUCCESS_FLG":)") + flag + "}");
        play(0.6f);
        const std::string shown = result()->getSuccessSprite()->getTexture()->path();
        EXPECT_EQ(endsWith(shown, "unitmix/txt_success2.png"), std::string(flag) != "\"0\"");
    }
}

// With no cards there is no material stage to wait for, so the result is attached during opening
// and nothing has to be played first.
TEST_F(UnitMixSceneTest, WithoutAMaterialFileTheResultComesAtOnce) {
    open(R"({"error_cd":100000,"CARD_COUNT":0,"UP_LV":0})");
    ASSERT_NE(contents(), nullptr);
    EXPECT_EQ(contents()->getMaterialLayer(), nullptr);
    EXPECT_EQ(result()->getParent(), contents());
    EXPECT_NE(result()->getParentBgNode(), nullptr);
}

TEST_F(UnitMixSceneTest, TheSkipButtonSitsAtTheUpperRightAboveTheModalLayers) {
    open(kExample);
    engine::Button* button = contents()->getSkipButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), FeatureSkipButton::kTag);
    EXPECT_EQ(button->getLocalZOrder(), 10000);
    EXPECT_EQ(button->getTouchPriority(), -148);
    EXPECT_TRUE(button->getZoomOnTouchDown());
    const engine::Size visible = VQScene::getVisibleSize();
    const engine::Size mark = button->getBackgroundSprite()->getContentSize();
    // The button keeps 0.7 of its picture's size from both edges: a picture 100 wide puts x 70 to
    // the left of the right edge.
    EXPECT_FLOAT_EQ(button->getPosition().x, visible.width - 0.7f * mark.width);
    EXPECT_FLOAT_EQ(button->getPosition().y, visible.height - 0.7f * mark.height);
    // A finger on it skips; the contents layer does not take that tap.
    tapAt(button);
    EXPECT_EQ(result()->runningTimelineName(), "loop");
    EXPECT_FALSE(leftForTheHub());
}

}  // namespace
