/*
 * Exercises the shared ActionRunner by ticking it by hand and checking what each pass does to the
 * actions running on scene nodes. The fixture puts an entered scene on stage, tests hang nodes on
 * it, start actions with runAction and step them with pass(). Probe actions keep each progress
 * value they receive and may call back into the node mid-step, which is how removal and late
 * starts are provoked. Tests about lifetime compare RefObject::liveObjects() before and after, so
 * objects must be made inside a PoolScope that closes before the final count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/ActionRunner.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Loop.h"
#include "engine/action/Parallel.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Records each update; runs a hook from inside it.
class Probe : public IntervalAction {
public:
    static Probe* make(float duration, int tag = Action::kNoTag) {
        auto* a = new Probe();
        a->initWithDuration(duration);
        a->setTag(tag);
        return autoreleased(a);
    }
    void update(float t) override {
        ts.push_back(t);
        if (hook) {
            // Calls a copy, so the running closure stays alive even if it replaces the hook or
            // frees this probe.
            auto h = hook;
            h();
        }
    }
    void stop() override {
        ++stops;
        IntervalAction::stop();
    }
    // Fixed text that StartedActionsAreJournaled reads back from the journal's "value" field.
    std::string journalValue() const override { return "{1,2}"; }

    std::vector<float> ts;
    int stops = 0;
    std::function<void()> hook;
};

// Calls its function straight from update, so a test sees exactly when the runner applies an
// instant action.
class Once : public InstantAction {
public:
    static Once* make(std::function<void()> fn) {
        auto* a = new Once();
        a->fn = std::move(fn);
        return autoreleased(a);
    }
    void update(float) override { fn(); }
    std::function<void()> fn;
};

// Owns a scene that has already entered, so nodes added through child() run their actions at the
// next tick.
class ActionRunning : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        stage = Scene::create();
        // The fixture's own reference, given back by the release in TearDown; stage is a plain
        // pointer and would not keep the scene alive.
        stage->retain();
        stage->onEnter();
    }
    void TearDown() override {
        // Exit and cleanup both need a live scene, so they come before the release that drops the
        // fixture's reference.
        stage->onExit();
        stage->cleanup();
        stage->release();
        EngineTest::TearDown();
    }
    // The result is borrowed: a test that takes the node off the stage must retain it first if it
    // goes on using it.
    Node* child() {
        Node* n = Node::create();
        stage->addChild(n);
        return n;
    }
    void pass(float dt = 0.1f) { ActionRunner::shared().tick(dt); }
    Scene* stage = nullptr;
};

}  // namespace

// The first pass applies only the start and adds no time. With 0.25 s at 0.1 s per pass, the
// elapsed times are 0, 0.1, 0.2 and 0.3, so the action ends on pass 4. Duration 0 has no start to
// show and goes straight to 1 on pass 1.
TEST_F(ActionRunning, TaggedActionsFinishOnAPinnedPass) {
    struct Case {
        const char* name;
        float duration;
        float dt;
        int finishingPass;  // the pass after which the tag no longer answers
    };
    const Case cases[] = {
        {"duration 0", 0, 0.1f, 1},
        {"one frame", 0.1f, 0.1f, 2},
        {"between frames", 0.25f, 0.1f, 4},
        {"a second at 30 fps", 1.0f, 1.0f / 30, 31},
        {"half a second at 60 fps", 0.5f, 1.0f / 60, 31},
    };
    for (const auto& c : cases) {
        Node* n = child();
        Probe* a = Probe::make(c.duration, 100);
        n->runAction(a);
        int finished = 0;
        // The limit of 40 ends the loop for an action that never finishes; finished then stays 0,
        // which matches no case.
        for (int p = 1; p <= 40 && !finished; ++p) {
            pass(c.dt);
            if (!n->getActionByTag(100)) finished = p;
        }
        EXPECT_EQ(finished, c.finishingPass) << c.name;
        // The probe is read after the runner has finished with it. That relies on the autoreleased
        // reference from make, as no PoolScope closes in between.
        EXPECT_EQ(a->ts.front(), c.duration > 0 ? 0.0f : 1.0f) << c.name << ": first pass applies the start";
        EXPECT_EQ(a->ts.back(), 1.0f) << c.name << ": last pass applies the end exactly";
        EXPECT_EQ(a->stops, 1) << c.name;
        EXPECT_EQ(a->target(), nullptr) << c.name;
        EXPECT_EQ(n->numberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionRunning, RunningCapturesButAppliesNothingUntilThePass) {
    Node* n = child();
    bool ran = false;
    Once* set = Once::make([&] { ran = true; });
    n->runAction(set);
    EXPECT_EQ(set->target(), n) << "started at once";
    EXPECT_FALSE(ran) << "even a duration-0 action waits for the pass";
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    pass();
    EXPECT_TRUE(ran);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionRunning, OffStageNodesWaitUntilTheyEnter) {
    Node* n = Node::create();
    Probe* a = Probe::make(1);
    n->runAction(a);
    pass();
    EXPECT_TRUE(a->ts.empty());
    stage->addChild(n);
    pass();
    EXPECT_EQ(a->ts.size(), 1u);
    // Removal drops the parent's hold, so the test takes its own reference first. Passing false
    // skips cleanup: the action stays registered but paused, and the next pass adds no update.
    n->retain();
    n->removeFromParent(false);
    pass();
    EXPECT_EQ(a->ts.size(), 1u) << "paused again on exit";
    n->release();
}

TEST_F(ActionRunning, QueriesFindTheFirstMatchAndStopsRemoveOne) {
    Node* n = child();
    Probe* first = Probe::make(1, 7);
    Probe* second = Probe::make(1, 7);
    Probe* other = Probe::make(1, 8);
    n->runAction(first);
    n->runAction(second);
    n->runAction(other);
    EXPECT_EQ(n->getActionByTag(7), first);
    // Two actions share tag 7, and one call removes just the first; the second then answers the
    // same query.
    n->stopActionByTag(7);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(n->getActionByTag(7), second);
    n->stopAction(other);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    // Stopping the last action also drops the node's entry from the runner, not just the actions
    // in it.
    EXPECT_EQ(ActionRunner::shared().targetCount(), 0u);
}

TEST_F(ActionRunning, TheRunnerKeepsANodeAliveWhileItHasActions) {
    const long before = RefObject::liveObjects();
    {
        // Closing the pool drops the autoreleased references, so what survives the block is held
        // by the runner alone.
        PoolScope pool;
        Node* orphan = Node::create();
        orphan->runAction(Probe::make(0.2f));
        // This node never enters a stage, which would leave its action paused, so it is resumed by
        // hand.
        orphan->resumeSchedulerAndActions();
    }
    EXPECT_GT(RefObject::liveObjects(), before) << "held by the runner";
    // A 0.2 s action sees elapsed times 0, 0.1 and 0.2 and ends on the third pass; the fourth is
    // spare.
    for (int i = 0; i < 4; ++i) pass();
    EXPECT_EQ(RefObject::liveObjects(), before) << "released once its last action finished";
}

TEST_F(ActionRunning, AnActionMayRemoveItsOwnNodeOrStopEverything) {
    struct Case {
        const char* name;
        std::function<void(Node*)> inside;
    };
    const Case cases[] = {
        {"remove with cleanup", [](Node* n) { n->removeFromParent(true); }},
        {"stop all actions", [](Node* n) { n->stopAllActions(); }},
        {"remove without cleanup", [](Node* n) { n->removeFromParent(false); }},
    };
    for (const auto& c : cases) {
        const long before = RefObject::liveObjects();
        {
            PoolScope pool;
            Node* n = child();
            Probe* killer = Probe::make(1);
            Probe* after = Probe::make(1);
            // The node is captured by value because the hook runs in pass(), after the block that
            // declares n has ended.
            killer->hook = [&, n] { c.inside(n); };
            n->runAction(killer);
            n->runAction(after);
        }
        pass();
        // The second pass shows that the runner can go on after an action changed its list
        // mid-step.
        pass();
        stage->removeAllChildren();
        ActionRunner::shared().resetForTests();  // drops what the no-cleanup case left paused
        EXPECT_EQ(RefObject::liveObjects(), before) << c.name;
    }
}

// Composites take no references of their own while the runner steps them: the runner's
// hold must outlast a step that removes the node and stops every action (ASan checks the rest).
TEST_F(ActionRunning, CompositesMayRemoveTheirNodeInsideTheRunnersStep) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*(Node*)> make;
    };
    // Stopping first removes the very composite being stepped, and removal then drops the stage's
    // hold on the node, all while the composite's own step is still on the call stack.
    const auto removeAndStop = [](Node* n) {
        n->stopAllActions();
        n->removeFromParent(true);
    };
    const Case cases[] = {
        {"sequence", [&](Node*) { return Sequence::create({CallBack::createWithNode(removeAndStop), Delay::create(1)}); }},
        {"repeat", [&](Node*) { return Repeat::create(Sequence::create({Delay::create(0.05f), CallBack::createWithNode(removeAndStop)}), 3); }},
        {"parallel", [&](Node*) { return Parallel::create({Delay::create(1), CallBack::createWithNode(removeAndStop)}); }},
        {"remove self", [&](Node*) { return Sequence::create({Delay::create(0.05f), RemoveSelf::create()}); }},
    };
    for (const auto& c : cases) {
        const long before = RefObject::liveObjects();
        bool steppingInside = false;
        {
            PoolScope pool;
            Node* n = child();
            // Started before the composite, so isStepping is asked from inside the pass while the
            // node is still on stage.
            n->runAction(Once::make([&steppingInside, n] { steppingInside = ActionRunner::isStepping(n); }));
            n->runAction(c.make(n));
        }
        pass();
        // The 0.05 s delays see elapsed 0 on the first pass and 0.1 on the second, so the
        // callbacks behind them need this pass to run.
        pass();
        EXPECT_TRUE(stage->getChildren().empty()) << c.name;
        EXPECT_EQ(RefObject::liveObjects(), before) << c.name;
        EXPECT_TRUE(steppingInside) << c.name;
    }
}

TEST_F(ActionRunning, ActionsRunDuringAPassStartOnTheNextOne) {
    Node* a = child();
    Node* b = child();
    Probe* late = Probe::make(1);
    Probe* lateOnOther = Probe::make(1);
    Probe* starter = Probe::make(1);
    starter->hook = [&] {
        // update stores the value before calling the hook, so size 1 means the first pass; later
        // passes start nothing more.
        if (starter->ts.size() == 1) {
            a->runAction(late);
            b->runAction(lateOnOther);
        }
    };
    a->runAction(starter);
    pass();
    EXPECT_TRUE(late->ts.empty());
    // Holds both for the node being stepped and for another node that had no actions when the pass
    // began.
    EXPECT_TRUE(lateOnOther->ts.empty());
    pass();
    EXPECT_EQ(late->ts, (std::vector<float>{0.0f}));
    EXPECT_EQ(lateOnOther->ts, (std::vector<float>{0.0f}));
}

TEST_F(ActionRunning, StartedActionsAreJournaled) {
    Node* n = child();
    n->setTag(42);
    n->runAction(Probe::make(2, 5));
    auto runs = Journal::shared().find("action", "run");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].field("kind"), "Probe");
    EXPECT_EQ(runs[0].field("duration"), "2");
    EXPECT_EQ(runs[0].field("tag"), "5");
    EXPECT_EQ(runs[0].field("target"), "engine::Node");
    EXPECT_EQ(runs[0].field("targetTag"), "42");
    EXPECT_EQ(runs[0].field("value"), "{1,2}");
}
