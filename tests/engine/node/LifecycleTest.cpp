/*
 * Pins down the order in which nodes enter, exit and clean up, and what that does to their
 * actions, updates and touch registration. Probe layers append each hook call to one global list,
 * which the tests compare with an expected sequence. The fixture puts a root scene on stage by
 * calling its hooks directly, so a child added to it enters at once. Whether work really runs is
 * measured by ticking the scheduler once and looking at what moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/action/ActionRunner.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/sched/Scheduler.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Shared by all probes, so that calls on different nodes form one sequence. It is emptied before
// each test, and again inside tests that care only about later calls.
std::vector<std::string> g_calls;

// Records every lifecycle call as "name:hook".
class Probe : public Layer {
public:
    static Probe* make(const std::string& name, bool skipBaseEnter = false) {
        auto* p = createWith<Probe>();
        p->name = name;
        p->skipBaseEnter = skipBaseEnter;
        return p;
    }
    void onEnter() override {
        // Each hook logs its own name before calling the base, which passes the call on to the
        // children. A parent therefore appears ahead of its children in the list.
        g_calls.push_back(name + ":enter");
        if (addOnEnter) {
            // The probe is not on stage yet, so adding the child does not enter it; the base call
            // below does. Clearing the pointer keeps a second enter from adding the same child
            // again.
            Node::addChild(addOnEnter);
            addOnEnter = nullptr;
        }
        if (!skipBaseEnter) Layer::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        g_calls.push_back(name + ":enterDone");
        Layer::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        g_calls.push_back(name + ":exitStart");
        Layer::onExitTransitionDidStart();
    }
    void onExit() override {
        g_calls.push_back(name + ":exit");
        Layer::onExit();
    }
    void cleanup() override {
        g_calls.push_back(name + ":cleanup");
        Layer::cleanup();
    }
    void update(float) override { ++updates; }
    bool onTouchBegan(Touch*) override { return true; }

    std::string name;
    bool skipBaseEnter = false;
    Node* addOnEnter = nullptr;  // added before the base enter runs
    int updates = 0;
};

// A layer that answers its own running flag, as the game's layers do.
class OwnFlagLayer : public Probe {
public:
    static OwnFlagLayer* make(const std::string& name) {
        auto* p = createWith<OwnFlagLayer>();
        p->name = name;
        return p;
    }
    // Always false, even on stage, so a test can tell whether the engine relies on this
    // overridable answer or on its own state.
    bool isRunning() const override { return false; }
};

class Forever : public IntervalAction {
public:
    static Forever* make() {
        auto* a = new Forever();
        // At 0.1 seconds a tick, an action this long does not finish within a test, so one that
        // stops stepping must be paused or removed.
        a->initWithDuration(1000);
        return autoreleased(a);
    }
    void update(float) override { ++steps; }
    int steps = 0;
};

// What is live on a probe: actions stepped, update called, touch registered.
struct Live {
    bool actions, updates, touch;
};

// Calling this moves time on by one tick of 0.1 seconds. Actions and updates count as live only if
// their counters grew during that tick; touch is judged by registration alone, with no touch sent.
Live liveness(Probe* p, Forever* action) {
    const int steps = action->steps;
    const int updates = p->updates;
    Scheduler::shared().tick(0.1f);
    return Live{action->steps > steps, p->updates > updates, TouchDispatcher::shared().isRegistered(p)};
}

class NodeLifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        root = Scene::create();
        // The fixture keeps its own reference because a test may drain the autorelease pool while
        // the scene is still in use.
        root->retain();
        root->onEnter();
        root->onEnterTransitionDidFinish();
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so nodes still attached exit and are cleaned up before the base
        // fixture is torn down.
        root->onExit();
        root->cleanup();
        root->release();
        EngineTest::TearDown();
    }
    // A probe with touch on, an update and a long action.
    Probe* armed(Probe* p, Forever** action) {
        // Tests arm a probe before it has a parent on stage, so all of this starts out paused and
        // the enter has to set it going.
        p->setTouchEnabled(true);
        p->scheduleUpdate();
        *action = Forever::make();
        p->runAction(*action);
        return p;
    }
    Scene* root = nullptr;
};

}  // namespace

TEST_F(NodeLifecycle, AddingToALiveParentEntersAndStartsWork) {
    Forever* action;
    Probe* p = armed(Probe::make("a"), &action);
    const Live before = liveness(p, action);
    EXPECT_FALSE(before.actions || before.updates || before.touch) << "off stage everything waits paused";

    root->addChild(p);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:enter", "a:enterDone"}));
    EXPECT_TRUE(p->isOnStage());
    const Live after = liveness(p, action);
    EXPECT_TRUE(after.actions && after.updates && after.touch);
}

TEST_F(NodeLifecycle, ChildrenAddedBeforeTheBaseEnterAreEnteredByIt) {
    Probe* parent = Probe::make("parent");
    Probe* child = Probe::make("child");
    parent->addOnEnter = child;
    root->addChild(parent);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"parent:enter", "child:enter", "parent:enterDone", "child:enterDone"}));
    EXPECT_TRUE(child->isOnStage());
}

TEST_F(NodeLifecycle, EnterGoesDownInChildOrderAndExitComesBackTheSameWay) {
    Probe* parent = Probe::make("p");
    // "b" is added first but has order 1, while "a" has -1, so "a" is visited first. Exit uses the
    // same parent-first order as enter, and each hook passes through the whole subtree before the
    // next one starts.
    parent->addChild(Probe::make("b"), 1);
    parent->addChild(Probe::make("a"), -1);
    root->addChild(parent);
    root->removeChild(parent, true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:enter", "a:enter", "b:enter", "p:enterDone", "a:enterDone",
                                                 "b:enterDone", "p:exitStart", "a:exitStart", "b:exitStart", "p:exit",
                                                 "a:exit", "b:exit", "p:cleanup", "a:cleanup", "b:cleanup"}));
}

// The last two fields tell what is still registered after the removal, which is not the same as
// running.
struct RemoveCase {
    const char* name;
    bool cleanup;
    std::vector<std::string> calls;
    size_t actionsLeft;
    bool scheduleLeft;
};

TEST_F(NodeLifecycle, RemovingExitsAndCleansUpOnlyWhenAsked) {
    // Without cleanup one action and the update stay registered but paused, so the liveness check
    // expects nothing to move in either case.
    const RemoveCase cases[] = {
        {"with cleanup", true, {"a:exitStart", "a:exit", "a:cleanup"}, 0, false},
        {"without cleanup", false, {"a:exitStart", "a:exit"}, 1, true},
    };
    for (const auto& c : cases) {
        Forever* action;
        Probe* p = armed(Probe::make("a"), &action);
        // Removal drops the parent's reference, and the probe is still examined after that.
        p->retain();
        root->addChild(p);
        g_calls.clear();
        root->removeChild(p, c.cleanup);
        EXPECT_EQ(g_calls, c.calls) << c.name;
        EXPECT_EQ(p->getParent(), nullptr) << c.name;
        EXPECT_FALSE(p->isOnStage()) << c.name;
        EXPECT_EQ(p->numberOfRunningActions(), c.actionsLeft) << c.name;
        EXPECT_EQ(Scheduler::shared().hasUpdate(p), c.scheduleLeft) << c.name;
        const Live off = liveness(p, action);
        EXPECT_FALSE(off.actions || off.updates || off.touch) << c.name;
        // In the case without cleanup the action and the update are still registered, so they are
        // taken off by hand before the probe is released.
        p->stopAllActions();
        p->unscheduleAllCallbacks();
        p->release();
    }
}

TEST_F(NodeLifecycle, ReEnteringResumesWhatExitPaused) {
    Forever* action;
    Probe* p = armed(Probe::make("a"), &action);
    root->addChild(p);
    p->retain();
    // Passing false keeps the paused action and update, which the second addChild() then resumes
    // without arming the probe again.
    root->removeChild(p, false);
    g_calls.clear();
    root->addChild(p);
    p->release();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:enter", "a:enterDone"}));
    const Live again = liveness(p, action);
    EXPECT_TRUE(again.actions && again.updates && again.touch);
}

TEST_F(NodeLifecycle, EngineIgnoresAnOverriddenRunningFlag) {
    Forever* action;
    OwnFlagLayer* layer = OwnFlagLayer::make("own");
    armed(layer, &action);
    root->addChild(layer);
    EXPECT_FALSE(layer->isRunning());
    EXPECT_TRUE(layer->isOnStage());
    const Live live = liveness(layer, action);
    EXPECT_TRUE(live.actions && live.updates && live.touch);
    Probe* late = Probe::make("late");
    layer->addChild(late);
    EXPECT_TRUE(late->isOnStage()) << "children of an on-stage node enter whatever isRunning answers";
}

TEST_F(NodeLifecycle, SkippingTheBaseEnterLeavesTheSubtreeOffStage) {
    Forever* action;
    // The probe's enter hook still runs and is logged, but without the base call neither it nor
    // its child goes on stage, and the child's work stays paused.
    Probe* clip = Probe::make("clip", true);
    Probe* inner = armed(Probe::make("inner"), &action);
    clip->addChild(inner);
    root->addChild(clip);
    EXPECT_FALSE(clip->isOnStage());
    EXPECT_FALSE(inner->isOnStage());
    const Live live = liveness(inner, action);
    EXPECT_FALSE(live.actions || live.updates || live.touch);
}

TEST_F(NodeLifecycle, HidingNeverExitsOrEnters) {
    Probe* p = Probe::make("a");
    root->addChild(p);
    g_calls.clear();
    p->setVisible(false);
    p->setVisible(true);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(p->isOnStage());
}

TEST_F(NodeLifecycle, ANodeMayRemoveItselfFromItsOwnExit) {
    struct SelfRemover : public Node {
        void onExit() override {
            // The base exit runs first, so the node is already off stage when it removes itself.
            // This happens while the root is still passing its exit on to its children, so that
            // walk must cope with a child leaving.
            Node::onExit();
            removeFromParent(true);
        }
    };
    const long before = RefObject::liveObjects();
    {
        auto* n = createWith<SelfRemover>();
        root->addChild(n);
        root->onExit();
        // Puts the root back on stage, so that the exit in TearDown has an enter to match.
        root->onEnter();
    }
    // The pool may still hold the removed node; draining it first makes the live-object count show
    // whether anything leaked.
    AutoreleasePool::drainMain();
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(RefObject::liveObjects(), before);
}
