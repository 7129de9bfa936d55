/*
 * Drives a control with injected touches and checks which events it reports, when it is
 * highlighted and when it takes a touch at all. The fixture puts one control into a running scene
 * and attaches a listener that writes down the events as names. Touches go through the shared
 * dispatcher, as a Began, optional moves, and an Ended or Cancelled with the same touch id. Tests
 * clear the listener's record before a sequence they want to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/ui/Control.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Keeps event names in the order they arrive. A sender that is not a Control adds " ?" to the
// name, so a wrong sender fails the same string comparison as a wrong event.
class Listener : public RefObject {
public:
    void onEvent(RefObject* sender, ControlEvent event) {
        seen.push_back(std::string(controlEventName(event)) + (dynamic_cast<Control*>(sender) ? "" : " ?"));
    }
    std::vector<std::string> seen;
};

}  // namespace

class Controls : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().step(0);
        control = Control::create();
        control->setContentSize(Size(100, 100));
        control->setPosition(100, 100);  // covers (50, 50) to (150, 150)
        scene->addChild(control);
        listener = autoreleased(new Listener());
        // Sets the nine lowest event bits, so the listener hears much more than the single events
        // the tests add later.
        const ControlEventMask all = 0x1FF;
        control->addTarget(listener.get(), &Listener::onEvent, all);
    }
    // The fixed id 1 ties the phases together: a Moved or Ended belongs to the Began sent before
    // it.
    static void touch(TouchPhase phase, float x, float y) { TouchDispatcher::shared().inject(phase, 1, Vec2(x, y)); }

    Scene* scene = nullptr;
    Control* control = nullptr;
    // Holds the listener for the whole test, since the tests read its record long after it was
    // registered.
    RefPtr<Listener> listener;
};

// The control compares each move with the one before. Going from x = 120 to 300 crosses the edge
// at 150 and gives dragExit alone; the next move to 310 stays outside and gives dragOutside. The
// release is named by where it happens. A touch that began outside reports nothing, even when it
// ends on the control.
TEST_F(Controls, APressReportsItsWayInAndOut) {
    struct Step {
        TouchPhase phase;
        float x, y;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"tap", {{TouchPhase::Began, 100, 100}, {TouchPhase::Ended, 100, 100}}, {"touchDown", "touchUpInside"}},
        {"drag out and back",
         {{TouchPhase::Began, 100, 100},
          {TouchPhase::Moved, 120, 100},
          {TouchPhase::Moved, 300, 100},
          {TouchPhase::Moved, 310, 100},
          {TouchPhase::Moved, 100, 100},
          {TouchPhase::Ended, 100, 100}},
         {"touchDown", "dragInside", "dragExit", "dragOutside", "dragEnter", "touchUpInside"}},
        {"released outside",
         {{TouchPhase::Began, 100, 100}, {TouchPhase::Moved, 300, 100}, {TouchPhase::Ended, 300, 100}},
         {"touchDown", "dragExit", "touchUpOutside"}},
        {"cancelled", {{TouchPhase::Began, 100, 100}, {TouchPhase::Cancelled, 100, 100}}, {"touchDown", "touchCancel"}},
        {"began outside", {{TouchPhase::Began, 300, 300}, {TouchPhase::Ended, 100, 100}}, {}},
    };
    for (const auto& c : cases) {
        listener->seen.clear();
        for (const auto& s : c.steps) touch(s.phase, s.x, s.y);
        EXPECT_EQ(listener->seen, c.events) << c.what;
        // The same control serves all cases, so a highlight left over here would also spoil the
        // next one.
        EXPECT_FALSE(control->isHighlighted()) << c.what;
    }
}

TEST_F(Controls, PressingHighlights) {
    touch(TouchPhase::Began, 100, 100);
    EXPECT_TRUE(control->isHighlighted());
    EXPECT_EQ(control->state(), Control::State::HIGHLIGHTED);
    touch(TouchPhase::Moved, 300, 100);
    EXPECT_FALSE(control->isHighlighted());
    // Ends the touch, so that it does not stay open when the test is over.
    touch(TouchPhase::Ended, 300, 100);
}

// One failing condition is enough to refuse the touch, and a hidden parent counts although the
// control itself is visible. All three flags are set anew for each case, so none carries over from
// the case before.
TEST_F(Controls, TouchesAreTakenOnlyWhenVisibleEnabledAndInside) {
    struct Case {
        const char* what;
        bool enabled, visible, parentVisible;
        bool taken;
    };
    const Case cases[] = {
        {"all set", true, true, true, true},
        {"disabled", false, true, true, false},
        {"hidden", true, false, true, false},
        {"parent hidden", true, true, false, false},
    };
    for (const auto& c : cases) {
        listener->seen.clear();
        control->setEnabled(c.enabled);
        control->setVisible(c.visible);
        scene->setVisible(c.parentVisible);
        TouchDispatcher::shared().tap(Vec2(100, 100));
        EXPECT_EQ(!listener->seen.empty(), c.taken) << c.what;
    }
}

// The touch down reaches only the action that asked for both events, hence the first "third". The
// lift then runs "second" and "third" in the order they were added, which gives the three entries
// checked below.
TEST_F(Controls, SeveralActionsOnOneEventFireInTheOrderAdded) {
    std::vector<std::string> order;
    control->addTarget([&](RefObject*, ControlEvent) { order.push_back("second"); },
                       eventBit(ControlEvent::TOUCH_UP_INSIDE));
    control->addTarget([&](RefObject*, ControlEvent) { order.push_back("third"); },
                       ControlEvent::TOUCH_UP_INSIDE | ControlEvent::TOUCH_DOWN);
    listener->seen.clear();
    TouchDispatcher::shared().tap(Vec2(100, 100));
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"touchDown", "touchUpInside"}));
    EXPECT_EQ(order, (std::vector<std::string>{"third", "second", "third"}));

    // Removal works by event bit: the listener loses the lift but stays registered for the touch
    // down.
    control->removeTarget(listener.get(), eventBit(ControlEvent::TOUCH_UP_INSIDE));
    listener->seen.clear();
    TouchDispatcher::shared().tap(Vec2(100, 100));
    EXPECT_EQ(listener->seen, std::vector<std::string>{"touchDown"});
}

TEST_F(Controls, AControlMayRemoveItselfFromItsOwnAction) {
    control->addTarget(
        [&](RefObject* sender, ControlEvent) {
            // The control leaves its parent while it is still sending the event, so the dispatch
            // must keep it alive until the action returns.
            control->removeFromParent(true);
            EXPECT_EQ(sender, control);
        },
        eventBit(ControlEvent::TOUCH_UP_INSIDE));
    long live = RefObject::liveObjects();
    TouchDispatcher::shared().tap(Vec2(100, 100));
    // The count is taken after one more step, which gives releases put off during the touch time
    // to happen. From here on the fixture's control pointer must not be used.
    Director::shared().step(0);
    EXPECT_LT(RefObject::liveObjects(), live);  // freed once the touch was handled
}
