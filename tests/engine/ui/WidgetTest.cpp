/*
 * Drives the engine's controls through direct calls and injected touches, then checks the state,
 * sizes and events they answer with. The tests run on one fixture, whose SetUp writes the pictures
 * and puts an empty scene on the shared director. Tests that send touches first add their widget
 * to that scene; those that make direct calls leave it out. Director, dispatcher, log and journal
 * are shared objects, so a test that reads the log clears it first, and one that reads the journal
 * compares counts before and after.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"
#include "engine/ui/TextMenuItem.h"
#include "support/EngineTest.h"

using namespace engine;

// The pictures written here differ in size on purpose: a content size of 120 by 60 can come from
// btn.png alone, so a size check also tells which picture a widget used.
class Widgets : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        env.writeAsset("images/btn.png", Fixtures::pngHeader(120, 60));
        env.writeAsset("images/btn_on.png", Fixtures::pngHeader(100, 50));
        env.writeAsset("images/btn_off.png", Fixtures::pngHeader(90, 40));
        env.writeAsset("images/track.png", Fixtures::pngHeader(200, 20));
        env.writeAsset("images/thumb.png", Fixtures::pngHeader(20, 20));
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        // A step of zero time lets the director deal with the new scene before a test adds widgets
        // to it, without moving any clock forward.
        Director::shared().step(0);
    }
    // Records the events a control sends.
    std::vector<std::string>& listen(Control* control) {
        // The mask has its nine low bits set, so the list can hold more than the event a test is
        // after. Tests therefore clear it before the calls they measure or count a single name.
        // The callback captures the fixture, which has to outlive the control's sending.
        control->addTarget([this](RefObject*, ControlEvent e) { events.push_back(controlEventName(e)); }, 0x1FF);
        return events;
    }
    // The touch id is fixed at 1, so a began, moved and ended sent through here belong to one
    // finger. A test that needs a second finger calls inject itself.
    static void touch(TouchPhase phase, float x, float y) { TouchDispatcher::shared().inject(phase, 1, Vec2(x, y)); }

    Scene* scene = nullptr;
    // Grows in sending order until a test clears it; listen hands out a reference to this same
    // list.
    std::vector<std::string> events;
};

TEST_F(Widgets, ImageItemsShowTheirStateAndTakeTheNormalPicturesSize) {
    ImageMenuItem* item = ImageMenuItem::create("images/btn.png", "images/btn_on.png", "images/btn_off.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(120, 60));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The order of the checks matters: "normal" is reported only when the selected and disabled
    // pictures are both hidden, while "selected" says nothing about the other two.
    auto shown = [&] {
        if (item->getSelectedImage()->isVisible()) return "selected";
        if (item->getDisabledImage()->isVisible()) return "disabled";
        return item->getNormalImage()->isVisible() ? "normal" : "none";
    };
    EXPECT_STREQ(shown(), "normal");
    item->selected();
    EXPECT_STREQ(shown(), "selected");
    // The selection is undone first, because a selected picture still visible would be reported
    // before the disabled one is looked at.
    item->unselected();
    item->setEnabled(false);
    EXPECT_STREQ(shown(), "disabled");

    // Clearing the log ties the message found below to this one creation. A missing normal picture
    // does not make create fail: the item exists, has an empty size and leaves a log line.
    Log::clear();
    ImageMenuItem* missing = ImageMenuItem::create("images/none.png", "images/btn_on.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_TRUE(Log::contains("menu item picture missing: images/none.png"));
}

TEST_F(Widgets, LabelItemsTakeTheDisabledColourAndGiveTheirOwnBack) {
    TextMenuItem* item = TextMenuItem::create("Push Scene", "Arial", 24);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getFontName(), "Arial");
    EXPECT_EQ(item->getContentSize(), item->getLabel()->getContentSize());
    // The label is coloured directly, past the item. The item has to remember this colour when it
    // is disabled and put it back when enabled, so the two colours must differ for the check to
    // mean anything.
    item->getLabel()->setColor(Rgb8{200, 10, 10});
    item->setDisabledColor(Rgb8{1, 2, 3});
    item->setEnabled(false);
    EXPECT_EQ(item->getLabel()->getColor(), (Rgb8{1, 2, 3}));
    item->setEnabled(true);
    EXPECT_EQ(item->getLabel()->getColor(), (Rgb8{200, 10, 10}));
    // A new font size changes the measured text, and the item has to take the label's new size
    // with it instead of keeping the one from creation.
    item->setFontSize(48);
    EXPECT_EQ(item->getContentSize(), item->getLabel()->getContentSize());
}

TEST_F(Widgets, ButtonsKeepTitlesColoursAndBackgroundsPerState) {
    Button* button = Button::create("CLOSE", "Helvetica-Bold", 24);
    ASSERT_NE(button, nullptr);
    // Only the normal and highlighted states get a background, and the disabled state gets just a
    // title colour. This leaves gaps that the checks below use to show the fallback to the normal
    // state.
    button->setBackgroundSpriteForState(NineSliceSprite::create("images/btn.png"), Control::State::NORMAL);
    button->setBackgroundSpriteForState(NineSliceSprite::create("images/btn_on.png"), Control::State::HIGHLIGHTED);
    button->setTitleForState("PUSHED", Control::State::HIGHLIGHTED);
    button->setTitleColorForState(Rgb8{255, 0, 0}, Control::State::DISABLED);
    auto* label = dynamic_cast<TextLabel*>(button->getTitleLabel());
    ASSERT_NE(label, nullptr);

    // Fitted: the title plus the margins.
    EXPECT_EQ(button->getContentSize(), Size(label->getContentSize().width + 2 * Button::kMarginH,
                                             label->getContentSize().height + 2 * Button::kMarginV));
    // Highlighting swaps both title and background. The normal background stays stored for its
    // state and is merely hidden, so it can come back later.
    button->setHighlighted(true);
    EXPECT_EQ(label->getString(), "PUSHED");
    EXPECT_EQ(button->getBackgroundSprite(), button->getBackgroundSpriteForState(Control::State::HIGHLIGHTED));
    EXPECT_FALSE(button->getBackgroundSpriteForState(Control::State::NORMAL)->isVisible());
    button->setHighlighted(false);
    // The fallback works per property: the disabled state has its own colour, which is used, while
    // its title and background are taken from the normal state.
    button->setEnabled(false);
    EXPECT_EQ(label->getString(), "CLOSE");  // no title of its own: the normal one
    EXPECT_EQ(label->getColor(), (Rgb8{255, 0, 0}));
    EXPECT_EQ(button->getBackgroundSprite(), button->getBackgroundSpriteForState(Control::State::NORMAL));

    // A preferred size replaces the fitted one and is passed on to the background. The label sits
    // at half of it, 240 / 2 = 120 and 80 / 2 = 40; the label anchor changes which point of the
    // text lies there, not the position.
    button->setPreferredSize(Size(240, 80));
    button->setLabelAnchorPoint(Vec2(0.5f, 0.4f));
    EXPECT_EQ(button->getContentSize(), Size(240, 80));
    EXPECT_EQ(button->getBackgroundSprite()->getPreferredSize(), Size(240, 80));
    EXPECT_EQ(label->getPosition(), Vec2(120, 40));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.4f));
}

TEST_F(Widgets, PressingAButtonZoomsItAndReleasingInsideFiresTouchUpInside) {
    Button* button = Button::create("OK", "Arial", 20);
    button->setPreferredSize(Size(100, 100));
    button->setPosition(200, 200);
    // Set before the button joins the scene, so the check below shows that the dispatcher
    // registers it with the priority it already has.
    button->setTouchPriority(-148);
    button->setTag(100);
    scene->addChild(button);
    EXPECT_EQ(TouchDispatcher::shared().priorityOf(button), -148);
    RefObject* sender = nullptr;
    // Subscribed to a single event, so a sender that is set proves this event was sent and not
    // merely some other one of the press.
    button->addTarget([&](RefObject* s, ControlEvent) { sender = s; }, eventBit(ControlEvent::TOUCH_UP_INSIDE));
    touch(TouchPhase::Began, 200, 200);
    EXPECT_TRUE(button->isHighlighted());
    // No director step runs between the touch and this check, so the zoom has to take effect on
    // the touch itself. The same holds for the return to 1 on release.
    EXPECT_FLOAT_EQ(button->getScale(), Button::kZoom);
    touch(TouchPhase::Ended, 200, 200);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    // The callback gets a plain RefObject, so it is cast back to Button; the tag then shows that
    // it is the button that was pressed.
    auto* pressed = dynamic_cast<Button*>(sender);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->getTag(), 100);

    // With zooming off a press still goes through, but the scale has to stay at 1 while the finger
    // is down.
    button->setZoomOnTouchDown(false);
    touch(TouchPhase::Began, 200, 200);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    touch(TouchPhase::Ended, 200, 200);
}

TEST_F(Widgets, ButtonsMayCarryABitmapFontTitle) {
    // The font has glyphs for A, B and C, which is why both titles are spelled with these letters.
    env.writeAsset("fonts/f.fnt", Fixtures::fnt(32, Fixtures::glyphs("ABC", 10)));
    env.writeAsset("fonts/font.png", Fixtures::pngHeader(64, 64));
    BitmapFontLabel* label = BitmapFontLabel::create("AB", "fonts/f.fnt");
    ASSERT_NE(label, nullptr);
    Button* button = Button::create(label, NineSliceSprite::create());
    // The label made above is read again at the end, so the button has to write its state titles
    // into the label it was given instead of building its own.
    button->setTitleForState("ABC", Control::State::SELECTED);
    button->setSelected(true);
    EXPECT_EQ(label->getString(), "ABC");
}

TEST_F(Widgets, SettingASliderValueClampsAndAlwaysSendsValueChanged) {
    Slider* slider = Slider::create("images/track.png", "images/track.png", "images/thumb.png");
    ASSERT_NE(slider, nullptr);
    listen(slider);
    slider->setMinimumValue(0);
    slider->setMaximumValue(10);
    // Changing the range can itself send an event, as the last part of this test shows, so the
    // list is emptied before counting.
    events.clear();
    struct Case {
        float set;
        float expected;
    };
    // Repeated values check that an unchanged result is sent too: the second 5 changes nothing,
    // and the second -3 is clamped to the 0 already there. 11 is cut to the maximum of 10.
    const Case cases[] = {{5, 5}, {5, 5}, {11, 10}, {-3, 0}, {-3, 0}};
    for (const auto& c : cases) {
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->getValue(), c.expected) << c.set;
    }
    EXPECT_EQ(events.size(), 5u);  // one per call, changed or not
    // 8 lies inside the old range but above the new maximum of 4, so lowering the maximum has to
    // pull the value down to 4 and report it once.
    slider->setValue(8);
    events.clear();
    slider->setMaximumValue(4);  // clamps the value and sends
    EXPECT_FLOAT_EQ(slider->getValue(), 4);
    EXPECT_EQ(events, std::vector<std::string>{"valueChanged"});
    // Value and maximum are both 4, so the thumb stands at the far end of the track, which is 200
    // wide.
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 200);
}

TEST_F(Widgets, TouchesSetTheSliderValueFromTheirPosition) {
    Slider* slider = Slider::create("images/track.png", "images/track.png", "images/thumb.png");
    slider->setMaximumValue(100);
    slider->setPosition(300, 300);  // the track spans x 200 to 400
    scene->addChild(slider);
    // 250 is 50 into a track 200 wide, and 50 / 200 of the maximum 100 gives 25.
    touch(TouchPhase::Began, 250, 300);
    EXPECT_FLOAT_EQ(slider->getValue(), 25);
    // The finger has left the track, yet the slider still follows the touch it claimed and clamps
    // to the maximum.
    touch(TouchPhase::Moved, 500, 300);
    EXPECT_FLOAT_EQ(slider->getValue(), 100);
    touch(TouchPhase::Ended, 300, 300);
    EXPECT_FLOAT_EQ(slider->getValue(), 50);
    // At 50 of 100 the progress picture is cut to half its width of 200.
    EXPECT_FLOAT_EQ(slider->getProgressSprite()->getTextureRect().size.width, 100);
}

TEST_F(Widgets, ASwitchTogglesOnATapAndAlwaysSendsValueChanged) {
    auto pic = [](const char* f) { return Sprite::create(f); };
    Switch* toggle = Switch::create(pic("images/track.png"), pic("images/btn_on.png"), pic("images/btn_off.png"),
                                    pic("images/thumb.png"), TextLabel::create("ON", "Arial", 12),
                                    TextLabel::create("OFF", "Arial", 12));
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(300, 300);
    scene->addChild(toggle);
    listen(toggle);
    EXPECT_TRUE(toggle->isOn());
    // The tap reaches the switch at its centre; the state and the visible label have to be right
    // without any step in between.
    TouchDispatcher::shared().tap(Vec2(300, 300));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->getOnLabel()->isVisible());
    EXPECT_TRUE(toggle->getOffLabel()->isVisible());
    // The switch is already off, so this call changes nothing and still sends. The tap gives the
    // first event and this call the second. Other events may be in the list too, hence the count
    // by name.
    toggle->setOn(false, true);
    EXPECT_EQ(std::count(events.begin(), events.end(), "valueChanged"), 2);
}

TEST_F(Widgets, EditBoxesCutToTheirLengthAndEndBeforeTheyReturn) {
    // Keeps the calls in the order they arrive, with the full text for each change, so one
    // comparison checks order, number and content together.
    struct Recorder : EditBoxDelegate {
        std::vector<std::string> heard;
        void editBoxEditingDidBegin(EditBox*) override { heard.push_back("began"); }
        void editBoxEditingDidEnd(EditBox*) override { heard.push_back("ended"); }
        void editBoxTextChanged(EditBox*, const std::string& t) override { heard.push_back("changed " + t); }
        void editBoxReturn(EditBox*) override { heard.push_back("returned"); }
    } delegate;
    EditBox* box = EditBox::create(Size(300, 60), NineSliceSprite::create("images/btn.png"));
    ASSERT_NE(box, nullptr);
    box->setPosition(320, 480);
    box->setDelegate(&delegate);
    box->setMaxLength(4);
    // The numeric mode does not filter what is typed here: the Japanese text and the letter below
    // still go in.
    box->setInputMode(EditBox::InputMode::NUMERIC);
    box->setPlaceHolder("address");
    scene->addChild(box);
    // Pins the number behind the enumerator, so reordering the enum makes this fail.
    EXPECT_EQ(static_cast<int>(box->getInputMode()), 2);
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());

    TouchDispatcher::shared().tap(Vec2(320, 480));  // a tap begins editing
    box->simulateType("日本");
    // Two characters are in and four arrive, six in all, so the last two are dropped and one
    // change with the cut text is reported.
    box->simulateType("語abc");
    EXPECT_EQ(box->getText(), "日本語a");  // four characters, not four bytes
    EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());
    box->simulateReturn();
    const std::vector<std::string> expected = {"began", "changed 日本", "changed 日本語a", "ended", "returned"};
    EXPECT_EQ(delegate.heard, expected);
    // Text set by code is cut to the same maximum as typed text: six digits become four.
    box->setText("123456");
    EXPECT_EQ(box->getText(), "1234");
}

// A press whose claim the dispatcher drops without a cancel must not leave the widget
// refusing every later touch.
TEST_F(Widgets, APressWhoseClaimWasDroppedDoesNotBlockTheNextOne) {
    // Each entry builds a fresh widget on every call, so no press state carries over from one
    // combination to the next.
    struct Kind {
        const char* name;
        std::function<Layer*()> make;  // covers (300, 300)
    };
    const Kind kinds[] = {
        {"button",
         [] {
             Button* b = Button::create("OK", "Arial", 20);
             b->setPreferredSize(Size(100, 100));
             return b;
         }},
        {"slider", [] { return Slider::create("images/track.png", "images/track.png", "images/thumb.png"); }},
        {"switch",
         [] {
             auto pic = [](const char* f) { return Sprite::create(f); };
             return Switch::create(pic("images/track.png"), pic("images/btn_on.png"), pic("images/btn_off.png"),
                                   pic("images/thumb.png"));
         }},
        {"menu",
         [] {
             // The menu stands at the origin, so the item's position is also its place in the
             // scene and the item lies under the touch.
             MenuItem* item = MenuItem::create([](RefObject*) {});
             item->setContentSize(Size(100, 100));
             item->setPosition(300, 300);
             Menu* menu = Menu::createWithItems({item});
             menu->setPosition(0, 0);
             return menu;
         }},
        {"scroll view",
         [] {
             // A view 200 wide and high, placed at (200, 200), reaches to (400, 400) and so has
             // the touch at its centre.
             ScrollView* view = ScrollView::create(Size(200, 200));
             view->setPosition(200, 200);
             return view;
         }},
    };
    struct Drop {
        const char* name;
        std::function<void(Layer*)> drop;
        int nextId;  // of the touch that follows
    };
    // Three ways to lose a claim with no ended or cancelled touch reaching the widget: leaving the
    // scene, registering anew, and a second began for an id that is still down. The first two are
    // followed by id 2, a new finger, and the last by id 1 again.
    const Drop drops[] = {
        {"taken off the stage and put back",
         [this](Layer* w) {
             // Between removal and re-adding the scene no longer holds the widget, so this guard
             // keeps it alive.
             RetainGuard hold(w);
             w->removeFromParent(false);
             scene->addChild(w);
         },
         2},
        {"re-registered at another priority", [](Layer* w) { w->setTouchPriority(w->getTouchPriority() - 1); }, 2},
        {"a new began with the same id", [](Layer*) {}, 1},
    };
    // Five widgets and three kinds of drop give fifteen rounds, and the text in what names the
    // failing one.
    for (const auto& kind : kinds) {
        for (const auto& drop : drops) {
            const std::string what = std::string(kind.name) + ", " + drop.name;
            Layer* widget = kind.make();
            ASSERT_NE(widget, nullptr) << what;
            // Controls are placed here; the menu and the scroll view already got their position
            // from their maker.
            if (dynamic_cast<Control*>(widget)) widget->setPosition(300, 300);
            scene->addChild(widget);
            touch(TouchPhase::Began, 300, 300);
            ASSERT_TRUE(TouchDispatcher::shared().isClaiming(widget)) << what;
            drop.drop(widget);
            // The journal keeps the claims of earlier rounds, so the test takes the count now and
            // expects exactly one more.
            const size_t claims = Journal::shared().find("touch", "claim").size();
            TouchDispatcher::shared().inject(TouchPhase::Began, drop.nextId, Vec2(300, 300));
            EXPECT_EQ(Journal::shared().find("touch", "claim").size(), claims + 1) << what;
            EXPECT_TRUE(TouchDispatcher::shared().isClaiming(widget)) << what;
            // Ending both ids covers either value of nextId, so no finger stays down for the next
            // round. Removing the widget then keeps it from taking that round's touches.
            for (int id : {1, 2}) TouchDispatcher::shared().inject(TouchPhase::Ended, id, Vec2(300, 300));
            widget->removeFromParent();
        }
    }
}
