/*
 * Exercises menus through injected touches: which item a touch selects, which one activates, and
 * whether the touch goes on to what lies beneath. The fixture runs a scene with a touch-claiming
 * layer and a menu, and items made by its helper write their tag to a log when they activate. That
 * log and the layer's counter together tell a claimed touch from one let through. The rest covers
 * menus removed during a callback, callbacks bound to a method, and vertical layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/testing/Journal.h"
#include "engine/ui/Menu.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Claims every touch at priority 0, to show whether the menu let one through.
class Below : public Layer {
public:
    static Below* create() { return createWith<Below>(); }
    bool init() override {
        // The base init must succeed before touches are switched on; a false result is passed on
        // to the caller.
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(Touch*) override {
        // Counts only the touches that get this far, so 0 means the menu swallowed the touch.
        ++began;
        return true;
    }
    int began = 0;
};

class Handler : public RefObject {
public:
    void pressed(RefObject* sender) { senders.push_back(sender); }
    // Plain pointers that hold no reference, so they are good for comparing with a live item and
    // not for later use.
    std::vector<RefObject*> senders;
};

}  // namespace

class Menus : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().step(0);
        below = Below::create();
        scene->addChild(below);
        menu = Menu::create();
        // With the menu at the origin, item positions and touch points use the same coordinates.
        menu->setPosition(0, 0);
        scene->addChild(menu);
    }
    // A 100 x 100 item centred on (x, y), recording its activations by tag.
    MenuItem* item(int tag, float x, float y) {
        // The tag is captured by value, since the callback runs long after this helper has
        // returned. Checking the sender's tag shows that the item passed in is the one that was
        // touched.
        MenuItem* it = MenuItem::create([this, tag](RefObject* sender) {
            log.push_back("activate " + std::to_string(tag));
            EXPECT_EQ(dynamic_cast<MenuItem*>(sender)->getTag(), tag);
        });
        it->setTag(tag);
        it->setContentSize(Size(100, 100));
        it->setPosition(x, y);
        menu->addChild(it);
        return it;
    }
    static void touch(TouchPhase phase, float x, float y) { TouchDispatcher::shared().inject(phase, 1, Vec2(x, y)); }

    Scene* scene = nullptr;
    Below* below = nullptr;
    Menu* menu = nullptr;
    std::vector<std::string> log;
};

TEST_F(Menus, RegisterAtTheDefaultPriorityAndSwallowWhatTheyClaim) {
    // The default priority puts the menu ahead of the layer; the two taps below show the effect,
    // one swallowed and one let through.
    EXPECT_EQ(TouchDispatcher::shared().priorityOf(menu), Menu::kDefaultPriority);
    item(1, 100, 100);
    TouchDispatcher::shared().tap(Vec2(100, 100));
    EXPECT_EQ(log, std::vector<std::string>{"activate 1"});
    EXPECT_EQ(below->began, 0);
    TouchDispatcher::shared().tap(Vec2(400, 400));  // no item there: not claimed
    EXPECT_EQ(below->began, 1);
}

// Item 1 covers 50 to 150 and item 2 covers 70 to 170 on both axes, so the tap at (110, 110) lies
// on both. The item added first wins, and a disabled or hidden one is passed over in favour of the
// next. Hiding the menu or an ancestor, or disabling the menu, stops both.
TEST_F(Menus, BeganTakesTheFirstEnabledVisibleItemUnderTheTouch) {
    struct Case {
        const char* what;
        bool firstEnabled, firstVisible, menuVisible, parentVisible, menuEnabled;
        const char* expected;  // "" when nothing is claimed
    };
    const Case cases[] = {
        {"first of two overlapping", true, true, true, true, true, "activate 1"},
        {"first disabled", false, true, true, true, true, "activate 2"},
        {"first hidden", true, false, true, true, true, "activate 2"},
        {"menu hidden", true, true, false, true, true, ""},
        {"an ancestor hidden", true, true, true, false, true, ""},
        {"menu disabled", true, true, true, true, false, ""},
    };
    for (const auto& c : cases) {
        // Fresh items for each case mean that a disabled or hidden item is not carried into the
        // next one.
        menu->removeAllChildren();
        log.clear();
        MenuItem* first = item(1, 100, 100);
        item(2, 120, 120);
        first->setEnabled(c.firstEnabled);
        first->setVisible(c.firstVisible);
        menu->setVisible(c.menuVisible);
        scene->setVisible(c.parentVisible);
        menu->setEnabled(c.menuEnabled);
        TouchDispatcher::shared().tap(Vec2(110, 110));
        // An empty expected string has the terminator as its first character, which selects the
        // empty list: no item may have activated.
        EXPECT_EQ(log, c.expected[0] ? std::vector<std::string>{c.expected} : std::vector<std::string>{}) << c.what;
        // Menu and scene outlive the case, so their flags are put back for the items of the next
        // one.
        menu->setVisible(true);
        scene->setVisible(true);
        menu->setEnabled(true);
    }
}

// Selection follows the finger from item to item, and activation waits for the lift. A touch that
// began on item 1 therefore activates item 2 when it is released there, and item 1 gets nothing.
TEST_F(Menus, MovesReselectAndOnlyTheItemUnderTheLiftedFingerActivates) {
    MenuItem* a = item(1, 100, 100);
    MenuItem* b = item(2, 300, 100);
    touch(TouchPhase::Began, 100, 100);
    EXPECT_TRUE(a->isSelected());
    touch(TouchPhase::Moved, 300, 100);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(menu->selectedItem(), b);
    touch(TouchPhase::Ended, 300, 100);
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(log, std::vector<std::string>{"activate 2"});

    log.clear();
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Moved, 500, 500);  // off every item
    touch(TouchPhase::Ended, 500, 500);
    // This press is cancelled while still on the item: it must deselect the item without
    // activating it.
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Cancelled, 100, 100);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(a->isSelected());
}

TEST_F(Menus, AnItemMayRemoveItsMenuFromInsideItsCallback) {
    MenuItem* it = item(1, 100, 100);
    // Replaces the logging callback that item() installed, so the log holds "removed" and no
    // activation entry.
    it->setCallback([this](RefObject* sender) {
        menu->removeFromParent(true);
        // Draining the pool here, inside the call, releases what was waiting there. Menu and item
        // can survive this only through references held elsewhere.
        AutoreleasePool::drainMain();
        // Menu and item are held for the length of the call.
        EXPECT_EQ(dynamic_cast<MenuItem*>(sender)->getParent(), menu);
        log.push_back("removed");
    });
    long live = RefObject::liveObjects();
    TouchDispatcher::shared().tap(Vec2(100, 100));
    // One more step comes before the count, so that releases put off until after the touch are
    // included.
    Director::shared().step(0);
    EXPECT_EQ(log, std::vector<std::string>{"removed"});
    EXPECT_LT(RefObject::liveObjects(), live);  // both freed once the touch was handled
}

TEST_F(Menus, CallbacksBindAMethodOfATargetAndReceiveTheSender) {
    RefPtr<Handler> handler(autoreleased(new Handler()));
    MenuItem* it = item(5, 100, 100);
    it->setCallback(MenuCallback(handler.get(), &Handler::pressed));
    EXPECT_EQ(it->callback().target(), handler.get());
    TouchDispatcher::shared().tap(Vec2(100, 100));
    // This must stop the test on failure, because the next line reads the first element.
    ASSERT_EQ(handler->senders.size(), 1u);
    EXPECT_EQ(handler->senders[0], it);
    auto activations = Journal::shared().find("ui", "menuActivate");
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].field("tag"), "5");
}

TEST_F(Menus, AlignItemsVerticallyStacksThemAroundTheOrigin) {
    MenuItem* a = item(1, 0, 0);
    MenuItem* b = item(2, 0, 0);
    // Unequal heights make the test notice a layout that spaces the centres evenly and ignores the
    // sizes.
    b->setContentSize(Size(100, 50));
    menu->alignItemsVerticallyWithPadding(10);
    // Total height 100 + 10 + 50 = 160, from +80 down to -80.
    EXPECT_EQ(a->getPosition(), Vec2(0, 30));
    EXPECT_EQ(b->getPosition(), Vec2(0, -55));
}
