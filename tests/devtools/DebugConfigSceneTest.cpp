/*
 * Checks the screen of 18 developer switches, where a scroll view holds one label and one switch
 * per settings key above a Back button. The fixture builds a scene before each test, and its
 * helpers search the scroll view's container for rows by tag or by text. The position of a key in
 * the table below ties the parts together: it is the tag of the row's switch, the index for keyAt
 * and the base of the row's height. Results are read from shared state: the settings store with
 * its access log, the director's animation interval and scene stack, and the last scene request.
 */
#ifdef VQ_DEV_TOOLS  // the developer screens exist only in development builds

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneTestSupport.h"
#include "app/data/DebugSwitches.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "devtools/DebugConfigScene.h"
#include "devtools/DevToolsScenes.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/platform/Settings.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"

namespace {

// The index is the switch tag, so the order matters to the tests that use bare numbers: 3 is
// "def_battle_mp_max", 5 is "def_high_fps" and 17, the last, is "def_battle_skip". A key inserted
// in the middle shifts the numbers after it.
const char* const kScreenOrder[] = {
    "def_battle_unit_dead_fast",        "def_battle_enemy_kill_fast",        "def_battle_last_stage",
    "def_battle_mp_max",                "def_tutorial_skip",                 "def_high_fps",
    "def_high_speed",                   "def_battle_always_critical",        "def_battle_always_buff_effect",
    "def_battle_always_abnormal_effect", "def_battle_character_touch_rect",   "def_battle_character_wait",
    "def_battle_character_elapsed_turn", "def_battle_character_buff_and_st",  "def_battle_end_parameters",
    "def_battle_system_parameters",     "def_battle_enemy_parameters",       "def_battle_skip",
};

class DebugConfigSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The images come before create(), because the switches are built together with the scene.
        usePackagedAssets({"images/common/switch-mask.png", "images/common/switch-on.png",
                           "images/common/switch-off.png", "images/common/switch-thumb.png"});
        scene = DebugConfigScene::create();
        ASSERT_NE(scene, nullptr);
        // The fixture keeps its own reference until TearDown, so the scene outlives the frames a
        // test may run.
        scene->retain();
    }
    void TearDown() override {
        // The order of SetUp reversed: the scene's reference is given back while the base
        // fixture's environment still stands.
        scene->release();
        SceneTest::TearDown();
    }
    // The rows are children of the scroll view's inner container, so a search of the scene's
    // direct children would not find them.
    engine::Node* container() const { return scene->getScrollView()->getContainer(); }
    // Matches on type as well as tag, so a child of another type with the same number is passed
    // over. A tag without a switch gives null.
    engine::Switch* switchOf(int tag) const {
        for (engine::Node* child : container()->getChildren())
            if (auto* control = dynamic_cast<engine::Switch*>(child); control && control->getTag() == tag) return control;
        return nullptr;
    }
    // Finds a row's label by its exact text, which is the settings key itself; null when no label
    // matches.
    engine::TextLabel* labelOf(const std::string& text) const {
        for (engine::Node* child : container()->getChildren())
            if (auto* label = dynamic_cast<engine::TextLabel*>(child); label && label->getString() == text) return label;
        return nullptr;
    }
    // Counts the "set" entries in the access log. The log also holds what the test itself stored,
    // so callers compare the count before and after a step instead of expecting a fixed number.
    static int settingWrites() {
        int n = 0;
        for (const auto& access : engine::Settings::accesses()) n += access.op == "set";
        return n;
    }
    DebugConfigScene* scene = nullptr;
};

TEST_F(DebugConfigSceneTest, RowsRunFromFirstKeyOnTopToBackAtTheBottom) {
    ASSERT_EQ(scene->getKeys()->count(), 18u);
    for (int tag = 0; tag < 18; ++tag) {
        SCOPED_TRACE(kScreenOrder[tag]);
        EXPECT_EQ(scene->keyAt(tag), kScreenOrder[tag]);
        engine::Switch* control = switchOf(tag);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->isOn());
        // Rows are 100 apart and the highest tag sits lowest: tag 0 lies at 140 + 1700 = 1840, tag
        // 17 at 140.
        const float y = 140 + 100 * static_cast<float>(17 - tag);
        EXPECT_FLOAT_EQ(control->getPosition().x, 320);
        EXPECT_FLOAT_EQ(control->getPosition().y, y);
        engine::TextLabel* label = labelOf(kScreenOrder[tag]);
        ASSERT_NE(label, nullptr);
        // The label hangs 30 below its switch, so the first row's text is at 1810 and the last
        // one's at 110.
        EXPECT_FLOAT_EQ(label->getPosition().y, y - 30);
    }
    engine::Button* back = nullptr;
    for (engine::Node* child : container()->getChildren())
        if (auto* button = dynamic_cast<engine::Button*>(child)) back = button;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTitleForState(engine::Control::State::NORMAL), "Back");
    EXPECT_FLOAT_EQ(back->getPosition().y, 40);

    engine::ScrollView* view = scene->getScrollView();
    // The content ends 100 above the top switch: 1840 + 100 = 1940.
    EXPECT_FLOAT_EQ(view->getContainerSize().height, 1940);
    // A negative offset moves the tall content down until its top edge meets the top of the view,
    // so the first key shows on opening. With a visible height of 960 it would be 960 - 1940 =
    // -980.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -(1940 - VQScene::getVisibleSize().height));
    // One step past either end of 0 to 17 gives an empty key, which guards the handlers against a
    // stray tag.
    EXPECT_EQ(scene->keyAt(18), "");
    EXPECT_EQ(scene->keyAt(-1), "");
}

// Putting a switch into its stored position must not count as a change by the user: that would
// write the setting back and reapply the interval merely because the screen was opened.
TEST_F(DebugConfigSceneTest, OpeningWithStoredSwitchesWritesNothing) {
    engine::Settings::shared().setBool("def_battle_skip", true);
    engine::Settings::shared().setBool("def_high_fps", true);
    // Taken after the two setBool calls, so that those writes are already in the count.
    const int writes = settingWrites();
    const double interval = engine::Director::shared().animationInterval();
    // The fixture's scene was built before the two keys were stored, so a second one is needed to
    // see them read.
    DebugConfigScene* opened = DebugConfigScene::create();
    engine::RetainGuard keep(opened);
    auto* skip = dynamic_cast<engine::Switch*>(opened->getScrollView()->getContainer()->getChildByTag(17));
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(skip->isOn());
    EXPECT_EQ(settingWrites(), writes);
    // "def_high_fps" is stored as on, yet the interval stays as it was until a switch is moved.
    EXPECT_DOUBLE_EQ(engine::Director::shared().animationInterval(), interval);
}

TEST_F(DebugConfigSceneTest, EachSwitchWritesItsOwnKeyAndReappliesTheInterval) {
    for (int tag = 0; tag < 18; ++tag) {
        SCOPED_TRACE(kScreenOrder[tag]);
        // 0.5 is neither of the two expected intervals, so the check below passes only if the
        // switch has set the interval again.
        engine::Director::shared().setAnimationInterval(0.5);
        switchOf(tag)->setOn(true);
        // Reads back the whole set of keys, so a switch wired to a neighbour's key fails here.
        // This works because the round ends by turning its own switch off.
        for (int other = 0; other < 18; ++other)
            EXPECT_EQ(DebugSwitches::isOn(kScreenOrder[other]), other == tag) << kScreenOrder[other];
        EXPECT_DOUBLE_EQ(engine::Director::shared().animationInterval(), tag == 5 ? 1.0 / 60 : 1.0 / 30);
        switchOf(tag)->setOn(false);
        EXPECT_FALSE(DebugSwitches::isOn(kScreenOrder[tag]));
    }
    switchOf(5)->setOn(true);
    switchOf(0)->setOn(true);  // any switch keeps the high rate while "def_high_fps" stays on
    EXPECT_DOUBLE_EQ(engine::Director::shared().animationInterval(), 1.0 / 60);
    EXPECT_TRUE(engine::Settings::shared().has("def_battle_unit_dead_fast"));
    // The handler flushes after storing, so a change survives even if the game is ended right
    // away.
    EXPECT_FALSE(engine::Settings::shared().hasUnflushedChanges());
}

// This slider has no target, so moving its value does not call the handler again. That shows the
// two steps apart: the first call turns 2.49 into 2 and stores nothing, the second finds a whole
// number and stores it.
TEST_F(DebugConfigSceneTest, SliderSnapsToAWholeNumberBeforeStoring) {
    engine::Slider* slider =
        engine::Slider::create(engine::Sprite::create(), engine::Sprite::create(), engine::Sprite::create());
    ASSERT_NE(slider, nullptr);
    engine::RetainGuard keep(slider);
    // The range is widened before the value is set, so that 2.49 lies inside it.
    slider->setMaximumValue(10);
    slider->setTag(3);
    slider->setValue(2.49f);
    scene->actionOfSlider(slider, engine::ControlEvent::VALUE_CHANGED);
    EXPECT_FLOAT_EQ(slider->getValue(), 2);
    EXPECT_FALSE(engine::Settings::shared().has("def_battle_mp_max"));
    scene->actionOfSlider(slider, engine::ControlEvent::VALUE_CHANGED);
    EXPECT_EQ(engine::Settings::shared().getInt("def_battle_mp_max"), 2);
    EXPECT_FALSE(engine::Settings::shared().hasUnflushedChanges());

    const int writes = settingWrites();
    // A null slider and tags outside 0 to 17 have no key to write to. 18 is the first number past
    // the end.
    scene->actionOfSlider(nullptr, engine::ControlEvent::VALUE_CHANGED);
    for (int tag : {18, -1, 1000}) {
        slider->setTag(tag);
        scene->actionOfSlider(slider, engine::ControlEvent::VALUE_CHANGED);
    }
    EXPECT_EQ(settingWrites(), writes);
}

// The slider's own change event comes back to the handler; a range that ends short of
// the rounded number must not send it round for ever.
TEST_F(DebugConfigSceneTest, SliderWhoseRangeEndsShortOfTheRoundedNumberStopsSnapping) {
    // When stored is false, expected is not looked at.
    struct Case { float minimum; float maximum; float value; bool stored; int expected; };
    const Case cases[] = {
        {0, 10, 2.49f, true, 2},    // snapped, then stored
        {0, 10, 7.5f, true, 8},
        {0, 2.6f, 2.6f, true, 2},   // 3 lies past the end: the last whole number inside
        {-2.6f, 5, -2.6f, true, -2},
        {2.2f, 2.8f, 2.5f, false, 0},  // no whole number inside: nothing stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The cases share one key, so a number left by the case before would make has() true for a
        // case that stores nothing.
        engine::Settings::shared().remove("def_battle_mp_max");
        engine::Slider* slider =
            engine::Slider::create(engine::Sprite::create(), engine::Sprite::create(), engine::Sprite::create());
        ASSERT_NE(slider, nullptr);
        engine::RetainGuard keep(slider);
        slider->setMaximumValue(c.maximum);
        slider->setMinimumValue(c.minimum);
        slider->setValue(c.value);
        slider->setTag(3);
        // With the scene as target, the handler's own setValue calls it again, as on a live
        // screen. The target is added after setValue above, so the direct call below is what
        // starts the chain.
        slider->addTarget(scene, &DebugConfigScene::actionOfSlider, engine::eventBit(engine::ControlEvent::VALUE_CHANGED));
        scene->actionOfSlider(slider, engine::ControlEvent::VALUE_CHANGED);
        EXPECT_EQ(engine::Settings::shared().has("def_battle_mp_max"), c.stored);
        // For 2.6 in the range 0 to 2.6, rounding gives 3, which the slider cannot hold; the
        // handler has to settle on 2, and both the store and the slider must show it.
        if (c.stored) {
            EXPECT_EQ(engine::Settings::shared().getInt("def_battle_mp_max"), c.expected);
            EXPECT_FLOAT_EQ(slider->getValue(), static_cast<float>(c.expected));
        }
    }
}

TEST_F(DebugConfigSceneTest, BackPushesANewTitle) {
    // The handler does not need its sender, so null will do.
    scene->touchUpBackButton(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(lastSceneRequest(), scene_def::TITLE_SCENE);
}

TEST_F(DebugConfigSceneTest, BackLeavesTheScreenUnderANewTitleWithoutATransition) {
    SceneManager* scenes = SceneManager::sharedManager();
    DevToolsScenes::registerScenes(scenes);
    // A bare scene stands under the title's id, so the test needs none of the real title's layouts
    // or texts.
    scenes->registerScene(scene_def::TITLE_SCENE, [] { return VQScene::create(); });
    scenes->setFirst(scene_def::DEBUG_CONFIG_SCENE);
    frame();
    auto* screen = dynamic_cast<DebugConfigScene*>(engine::Director::shared().runningScene());
    ASSERT_NE(screen, nullptr);
    screen->touchUpBackButton(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    // Read before the next frame, while the switch is still waiting. With a transition, the
    // waiting scene would be the transition itself and not the title.
    engine::Scene* next = engine::Director::shared().pendingScene();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isTransition());
    frame();
    EXPECT_EQ(engine::Director::shared().runningScene(), next);
    ASSERT_EQ(engine::Director::shared().stackDepth(), 2u) << "pushed over the screen";
    // The screen is still at the bottom of the stack, which tells a push from a replace.
    EXPECT_EQ(engine::Director::shared().sceneStack().front(), screen);
}

TEST_F(DebugConfigSceneTest, BackAndRowsUseTheirFontsAndColours) {
    // Font sizes follow the window's width against a base of 640: at a width of 1280 the scale is
    // 2 and the 24 point title becomes 48. Positions such as x = 320 are not scaled.
    const float scale = engine::Director::shared().windowSize().width / 640;
    engine::Button* back = nullptr;
    for (engine::Node* child : container()->getChildren())
        if (auto* button = dynamic_cast<engine::Button*>(child)) back = button;
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getPosition().x, 320);
    EXPECT_FLOAT_EQ(back->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(back->getAnchorPoint().y, 0.5f);
    EXPECT_EQ(back->getTitleColorForState(engine::Control::State::HIGHLIGHTED), engine::colors::black);
    auto* title = dynamic_cast<engine::TextLabel*>(back->getTitleLabelForState(engine::Control::State::NORMAL));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getFontName(), "Helvetica-Bold");
    EXPECT_FLOAT_EQ(title->getFontSize(), 24 * scale);
    // The first and the last row stand for the others.
    for (int tag : {0, 17}) {
        SCOPED_TRACE(tag);
        engine::TextLabel* label = labelOf(kScreenOrder[tag]);
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getFontSize(), 26 * scale);
        EXPECT_EQ(label->getFontFillColor(), engine::colors::white);
        EXPECT_FLOAT_EQ(label->getPosition().x, 320);
        engine::Switch* control = switchOf(tag);
        auto* on = dynamic_cast<engine::TextLabel*>(control->getOnLabel());
        auto* off = dynamic_cast<engine::TextLabel*>(control->getOffLabel());
        ASSERT_NE(on, nullptr);
        ASSERT_NE(off, nullptr);
        EXPECT_EQ(on->getString(), "On");
        EXPECT_EQ(off->getString(), "Off");
        EXPECT_EQ(on->getFontName(), "Arial");
        EXPECT_FLOAT_EQ(on->getFontSize(), 16 * scale);
    }
}

TEST_F(DebugConfigSceneTest, OnlyADevelopmentBuildRegistersTheScreen) {
    SceneManager* scenes = SceneManager::sharedManager();
    // The release case runs first, since a screen registered by the development case would still
    // be there when the release case is checked.
    DebugSwitches::simulateReleaseBuildForTests(true);
    DevToolsScenes::registerScenes(scenes);
    EXPECT_FALSE(scenes->isRegistered(scene_def::DEBUG_CONFIG_SCENE));
    DebugSwitches::simulateReleaseBuildForTests(false);
    DevToolsScenes::registerScenes(scenes);
    EXPECT_TRUE(scenes->isRegistered(scene_def::DEBUG_CONFIG_SCENE));
}

}  // namespace

#endif  // VQ_DEV_TOOLS
