/*
 * Checks the order in which touches and keys reach their handlers, and what happens when handlers
 * change the registrations from inside a callback. Test handlers and key layers append
 * "name:event" strings to one shared list, which take() hands over and empties, so each
 * expectation covers the events since the previous one. A touch is followed by its id from Began
 * to Ended or Cancelled, and the later phases go to the handlers that claimed it. Changes made
 * during a dispatch are put off until it ends, which several tests observe both from inside and
 * afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Shared by the handlers and key layers of this file. It outlives a single test, so the fixture
// clears it during set-up.
std::vector<std::string> g_seen;

// Records each event under its name, then runs an optional hook. The hooks let a test add, remove
// or release handlers in the middle of a dispatch.
class Handler : public RefObject, public TouchTarget {
public:
    // The returned handler is autoreleased: the caller owns no reference and must not release it,
    // and it may go away once the pool is drained.
    static Handler* make(const std::string& name, bool claims = true) {
        auto* h = new Handler();
        h->name = name;
        h->claims = claims;
        return autoreleased(h);
    }
    bool onTouchBegan(Touch* t) override {
        g_seen.push_back(name + ":began");
        lastStart = t->startLocation();
        if (onBegan) onBegan();
        // Read after the hook has run, so a hook could still change the answer. Returning true
        // claims the touch and brings its later phases to this handler.
        return claims;
    }
    void onTouchMoved(Touch* t) override {
        g_seen.push_back(name + ":moved");
        lastPrevious = t->previousLocation();
    }
    void onTouchEnded(Touch*) override {
        g_seen.push_back(name + ":ended");
        if (onEnded) onEnded();
    }
    void onTouchCancelled(Touch*) override { g_seen.push_back(name + ":cancelled"); }

    std::string name;
    bool claims = true;
    Vec2 lastStart, lastPrevious;
    std::function<void()> onBegan, onEnded;
};

class TouchDispatch : public EngineTest {
protected:
    TouchDispatcher& td = TouchDispatcher::shared();
    void SetUp() override {
        EngineTest::SetUp();
        g_seen.clear();
    }
    // Swapping with an empty list returns the events and clears the log in one step. Calling it
    // without using the result just discards what has gathered.
    std::vector<std::string> take() {
        std::vector<std::string> s;
        s.swap(g_seen);
        return s;
    }
};

using Seen = std::vector<std::string>;

// One registration in the table below; claims is the handler's answer to Began, while swallows is
// given to the dispatcher.
struct Reg {
    const char* name;
    int priority;
    bool swallows;
    bool claims;
};

}  // namespace

// Handlers are visited from the lowest priority number up, and in registration order where numbers
// are equal. The visit stops only when a handler both claims and swallows: "no" is registered as
// swallowing but refuses, so "yes" is still asked, and "yes" then keeps "late" from seeing the
// touch. Ended goes to claimers alone, which is why the refusing rows list nothing but Began.
TEST_F(TouchDispatch, BeganVisitsByPriorityAndSwallowingClaimsStopTheVisit) {
    struct Case {
        const char* name;
        std::vector<Reg> handlers;
        Seen seen;  // one tap
    };
    const Case cases[] = {
        {"lower number first", {{"zero", 0, true, false}, {"alert", -148, true, false}, {"button", -158, true, false}},
         {"button:began", "alert:began", "zero:began"}},
        {"equal priorities in registration order", {{"a", 0, true, false}, {"b", 0, true, false}},
         {"a:began", "b:began"}},
        {"a swallowing claim stops", {{"modal", -138, true, true}, {"below", 0, true, true}},
         {"modal:began", "modal:ended"}},
        {"claims without swallowing let everyone see it",
         {{"tips", 0, false, true}, {"runner", 0, false, true}, {"chars", 0, false, true}},
         {"tips:began", "runner:began", "chars:began", "tips:ended", "runner:ended", "chars:ended"}},
        {"a refusal passes on", {{"no", -1, true, false}, {"yes", 0, true, true}, {"late", 1, true, true}},
         {"no:began", "yes:began", "yes:ended"}},
    };
    for (const auto& c : cases) {
        // Handlers from the previous row would otherwise still be registered and take part in this
        // one.
        td.resetForTests();
        for (const auto& r : c.handlers) td.addTargetedHandler(Handler::make(r.name, r.claims), r.priority, r.swallows);
        take();
        td.tap(Vec2(1, 2));
        EXPECT_EQ(take(), c.seen) << c.name;
    }
}

TEST_F(TouchDispatch, LaterPhasesReachOnlyTheClaimersWithTheTouchHistory) {
    Handler* claimer = Handler::make("c");
    td.addTargetedHandler(Handler::make("refuser", false), -1, false);
    td.addTargetedHandler(claimer, 0, true);
    td.inject(TouchPhase::Began, 3, Vec2(10, 10));
    td.inject(TouchPhase::Moved, 3, Vec2(12, 15));
    td.inject(TouchPhase::Moved, 3, Vec2(20, 30));
    td.inject(TouchPhase::Cancelled, 3, Vec2(20, 30));
    td.inject(TouchPhase::Moved, 3, Vec2(1, 1));  // closed: nobody
    EXPECT_EQ(take(), (Seen{"refuser:began", "c:began", "c:moved", "c:moved", "c:cancelled"}));
    EXPECT_EQ(claimer->lastStart, Vec2(10, 10));
    // The previous location follows each move: for the step to (20, 30) it is (12, 15), while the
    // start stays at (10, 10).
    EXPECT_EQ(claimer->lastPrevious, Vec2(12, 15));
    auto claims = Journal::shared().find("touch", "claim");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].field("id"), "3");
}

// Inside the callback, isRegistered already answers for the requested state, while handlerCount
// still shows the list being walked. Removing b takes effect for events at once, so it gets no
// Began even though it still counts. Afterwards b is out and "added" is in, which leaves the count
// at 2.
TEST_F(TouchDispatch, ChangesDuringADispatchWaitForItsEnd) {
    Handler* a = Handler::make("a");
    Handler* b = Handler::make("b");
    Handler* added = Handler::make("added");
    td.addTargetedHandler(a, 0, false);
    td.addTargetedHandler(b, 0, false);
    a->onBegan = [&] {
        td.removeHandler(b);
        td.addTargetedHandler(added, -10, false);
        EXPECT_TRUE(td.isRegistered(added));
        EXPECT_FALSE(td.isRegistered(b));
        EXPECT_EQ(td.handlerCount(), 2u) << "nothing applied yet";
    };
    td.inject(TouchPhase::Began, 1, Vec2());
    EXPECT_EQ(take(), (Seen{"a:began"})) << "the removed handler gets no more events, the added one not this one";
    EXPECT_EQ(td.handlerCount(), 2u);
    // "added" never saw the Began of this touch, so it has no claim and gets no Ended.
    td.inject(TouchPhase::Ended, 1, Vec2());
    EXPECT_EQ(take(), (Seen{"a:ended"}));
    // With the hook still in place, the next tap would repeat the removal and the registration.
    a->onBegan = nullptr;
    td.tap(Vec2());
    EXPECT_EQ(take(), (Seen{"added:began", "a:began", "added:ended", "a:ended"}));
}

TEST_F(TouchDispatch, AHandlerSurvivesRemovingAndReleasingItselfInItsOwnCallback) {
    // Taken before the handler exists, so the final comparison shows whether it was really freed.
    const long before = RefObject::liveObjects();
    Handler* alert = new Handler();  // owned by "its scene": one reference
    alert->name = "alert";
    td.addTargetedHandler(alert, -148, true);
    alert->onEnded = [&] {
        td.removeHandler(alert);
        // This gives up the test's own reference, so from here on the object lives on what the
        // dispatcher holds until the pending removal is applied. The write to name below depends
        // on that.
        alert->release();       // the owner lets go
        alert->name = "alive";  // members still usable until the dispatch ends
    };
    td.tap(Vec2());
    EXPECT_EQ(take(), (Seen{"alert:began", "alert:ended"}));
    AutoreleasePool::drainMain();  // the touch itself
    EXPECT_EQ(RefObject::liveObjects(), before) << "released when the removal took effect";
}

TEST_F(TouchDispatch, RegistrationRulesAndPriorityChanges) {
    Handler* a = Handler::make("a");
    Handler* b = Handler::make("b");
    td.addTargetedHandler(a, 0, true);
    Log::clear();
    td.addTargetedHandler(a, -5, true);
    EXPECT_TRUE(Log::contains("already registered"));
    // A second registration is logged and ignored, so the first priority stays and -5 is not taken
    // over.
    EXPECT_EQ(td.priorityOf(a), 0);
    td.addTargetedHandler(b, 1, true);
    // Moving b from 1 to -1 puts it ahead of a. Since b claims and swallows, a sees nothing of the
    // tap; at its old priority it would have been the other way round.
    td.setPriority(b, -1);
    td.tap(Vec2());
    EXPECT_EQ(take(), (Seen{"b:began", "b:ended"}));
    td.removeHandler(b);
    td.removeHandler(b);  // silent
    Handler* never = Handler::make("never");
    td.removeHandler(never);
    EXPECT_EQ(td.handlerCount(), 1u);
    auto adds = Journal::shared().find("touch", "add");
    // The refused second registration of a isn't journalled, and of the three removals only the
    // one that found its handler is.
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[0].field("priority"), "0");
    EXPECT_EQ(adds[0].field("swallows"), "true");
    EXPECT_EQ(Journal::shared().find("touch", "remove").size(), 1u);
}

TEST_F(TouchDispatch, RemovingAllDropsEveryHandlerAndClaim) {
    Handler* a = Handler::make("a");
    td.addTargetedHandler(a, 0, false);
    td.addTargetedHandler(Handler::make("b"), -158, false);
    td.inject(TouchPhase::Began, 1, Vec2());
    // The hook is set after Began, so it runs in the middle of the Ended visit. The handler at
    // -158 has had its turn by then, and the list is emptied once the dispatch is over.
    a->onEnded = [&] { td.removeAllHandlers(); };
    take();
    td.inject(TouchPhase::Ended, 1, Vec2());
    EXPECT_EQ(take(), (Seen{"b:ended", "a:ended"}));
    EXPECT_EQ(td.handlerCount(), 0u);
    EXPECT_EQ(Journal::shared().find("touch", "removeAll").size(), 1u);
}

// While the switch is off, the move and the complete tap are lost and not queued. The claim made
// beforehand survives, so the Ended sent after switching on again still reaches the handler.
TEST_F(TouchDispatch, TheGlobalSwitchDropsEventsButKeepsClaims) {
    td.addTargetedHandler(Handler::make("a"), 0, true);
    td.inject(TouchPhase::Began, 1, Vec2());
    td.setDispatchEnabled(false);
    td.inject(TouchPhase::Moved, 1, Vec2(1, 1));
    td.tap(Vec2());
    td.setDispatchEnabled(true);
    td.inject(TouchPhase::Ended, 1, Vec2());
    EXPECT_EQ(take(), (Seen{"a:began", "a:ended"}));
    auto history = Journal::shared().find("touch", "dispatch");
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].field("enabled"), "false");
    EXPECT_EQ(history[1].field("enabled"), "true");
}

TEST_F(TouchDispatch, ANewBeganWithTheSameIdReplacesStaleClaims) {
    Handler* a = Handler::make("a");
    td.addTargetedHandler(a, 0, true);
    td.inject(TouchPhase::Began, 1, Vec2());
    // The second Began with id 1 is refused. Had the first claim been kept, the Ended would still
    // arrive; none is expected.
    a->claims = false;
    td.inject(TouchPhase::Began, 1, Vec2());
    td.inject(TouchPhase::Ended, 1, Vec2());
    EXPECT_EQ(take(), (Seen{"a:began", "a:began"}));
}

TEST_F(TouchDispatch, LayersRegisterWithTheStage) {
    class Tappable : public Layer {
    public:
        bool onTouchBegan(Touch*) override { return true; }
    };
    RefPtr<Scene> stage(Scene::create());
    // The test drives the scene's stage calls by hand, without the director, and pairs them with
    // onExit and cleanup at the end.
    stage->onEnter();
    auto* layer = createWith<Tappable>();
    layer->setTouchEnabled(true);
    // Set while the layer is off stage, so the value has to be remembered and used when the layer
    // registers on entering.
    layer->setTouchPriority(-138);
    EXPECT_FALSE(td.isRegistered(layer)) << "off stage";
    stage->addChild(layer);
    EXPECT_TRUE(td.isRegistered(layer));
    EXPECT_EQ(td.priorityOf(layer), -138);
    layer->setTouchEnabled(false);
    EXPECT_FALSE(td.isRegistered(layer));
    layer->setTouchEnabled(true);
    EXPECT_TRUE(td.isRegistered(layer)) << "at once when enabled on stage";
    // Leaving the stage removes the registration even though touch is still enabled on the layer.
    stage->onExit();
    EXPECT_FALSE(td.isRegistered(layer));
    stage->cleanup();
}

namespace {

// Logs key events under the node's name, and runs a hook after the back key so that a test can
// change layers during a key dispatch.
class Keys : public Layer {
public:
    void backPressed() override {
        g_seen.push_back(getName() + ":back");
        if (onBack) onBack();
    }
    void menuPressed() override { g_seen.push_back(getName() + ":menu"); }
    std::function<void()> onBack;
};

}  // namespace

TEST_F(TouchDispatch, BackAndMenuKeysReachEveryEnabledLayerInRegistrationOrder) {
    RefPtr<Scene> stage(Scene::create());
    stage->onEnter();
    auto* title = createWith<Keys>();
    title->setName("title");
    auto* menu = createWith<Keys>();
    menu->setName("menu");
    auto* off = createWith<Keys>();
    off->setName("off");
    title->setBackKeyEnabled(true);
    menu->setBackKeyEnabled(true);
    // The layers register as they enter the stage, which gives title before menu; "off" sits
    // between them but hasn't enabled its keys, so it is passed over.
    stage->addChild(title);
    stage->addChild(off);
    stage->addChild(menu);
    KeyDispatcher::shared().pressBack();
    KeyDispatcher::shared().pressMenu();
    EXPECT_EQ(take(), (Seen{"title:back", "menu:back", "title:menu", "menu:menu"}));

    // The hook changes the target list while it is being walked: title leaves and "off" joins. The
    // current press still goes on to menu but doesn't reach the newcomer.
    title->onBack = [&] {
        title->removeFromParent(true);  // the deferred removal holds it
        off->setBackKeyEnabled(true);
    };
    KeyDispatcher::shared().pressBack();
    EXPECT_EQ(take(), (Seen{"title:back", "menu:back"}));
    KeyDispatcher::shared().pressBack();
    // "off" comes after menu although it was added to the scene earlier, because the order follows
    // the time of registration and not the order of children.
    EXPECT_EQ(take(), (Seen{"menu:back", "off:back"}));
    stage->onExit();
    // Leaving the stage unregisters the layers that are still enabled, so nothing remains in the
    // shared dispatcher for the next test.
    EXPECT_EQ(KeyDispatcher::shared().targetCount(), 0u);
    stage->cleanup();
}
