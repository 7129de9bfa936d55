/*
 * Drives the scheduler with chosen frame times and checks what runs, in which order and with what
 * time step. Helper objects write to a shared log or keep the values they received: an Updater for
 * per-frame updates, a Recorder for actions, and lambdas for timers and queued tasks. Tests about
 * a whole frame step the director, which also runs actions and the main thread queue, while tests
 * about the scheduler alone call its tick directly. The fixture empties the log and starts a scene
 * before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Global so that lambdas without captures can write to it.
std::vector<std::string> g_log;

class Updater : public RefObject {
public:
    explicit Updater(std::string name) : name(std::move(name)) {}
    void update(float dt) override {
        g_log.push_back(name);
        lastDt = dt;
        ++calls;
        if (onUpdate) onUpdate();
    }
    std::string name;
    // Starts at -1 so that "not updated yet" differs from an update with a step of 0, which a time
    // scale of 0 produces.
    float lastDt = -1;
    int calls = 0;
    std::function<void()> onUpdate;
};

class Recorder : public IntervalAction {
public:
    // The result is autoreleased, so a caller that needs it to last must pass it to runAction or
    // retain it.
    static Recorder* make(float duration) {
        auto* a = new Recorder();
        a->initWithDuration(duration);
        return autoreleased(a);
    }
    void update(float t) override {
        g_log.push_back("action");
        lastT = t;
    }
    float lastT = -1;
};

// A running scene so the director steps; nodes added to it are on stage.
class SchedulerPass : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().step(0);
    }
    // The bare pointer stays valid for the whole test: new gives one reference, owned adds a
    // second, and release drops the first, leaving the fixture's alone.
    Updater* updater(const std::string& name) {
        auto* u = new Updater(name);
        owned.emplace_back(u);
        u->release();
        return u;
    }
    Scene* scene = nullptr;
    std::vector<RefPtr<Updater>> owned;
};

}  // namespace

TEST_F(SchedulerPass, AFrameRunsActionsThenUpdatesByPriorityGroupThenTimersThenTheQueue) {
    auto& s = Scheduler::shared();
    // The calls below are made in a different order from the one expected, so the result can come
    // only from the scheduler's phases and groups. Within the negative group -1 still runs before
    // -5, because it was scheduled first and values of the same sign are not sorted.
    s.scheduleUpdate(updater("update +1"), 1, false);
    s.schedule(updater("timer owner"), "t", [](float) { g_log.push_back("timer"); }, 0);
    s.scheduleUpdate(updater("update -1"), -1, false);
    s.scheduleUpdate(updater("update 0"), 0, false);
    s.scheduleUpdate(updater("update -5"), -5, false);
    scene->runAction(Recorder::make(10));
    postToMainThread([] { g_log.push_back("queue"); });

    Director::shared().step(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"action", "update -1", "update -5", "update 0", "update +1", "timer",
                                               "queue"}))
        << "groups by sign, each in scheduling order";
}

TEST_F(SchedulerPass, TimeScaleDecidesWhatRuns) {
    struct Case {
        float scale;
        float actionT;       // after the warm-up frame and one frame of 0.1 s
        float updateDt;
        bool everyFrameTimer;
        bool tenthTimer;     // interval 0.05
        bool queue;
    };
    // At scale 0.6 a frame is worth 0.06 s, still enough for the 0.05 s timer. At scale 0 that
    // timer collects nothing, but updates and interval 0 timers still run, with a step of 0, and
    // the queue does not depend on the scale.
    const Case cases[] = {
        {1.0f, 0.1f, 0.1f, true, true, true},
        {0.6f, 0.06f, 0.06f, true, true, true},
        {0.0f, 0.0f, 0.0f, true, false, true},
    };
    for (const auto& c : cases) {
        Scheduler::shared().setTimeScale(c.scale);
        Updater* u = updater("u");
        Scheduler::shared().scheduleUpdate(u, 0, false);
        int everyFrame = 0, tenth = 0;
        Scheduler::shared().schedule(u, "every", [&](float) { ++everyFrame; }, 0);
        Scheduler::shared().schedule(u, "tenth", [&](float) { ++tenth; }, 0.05f);
        // With a duration of 1, progress as a fraction and progress in seconds are the same
        // number, so lastT compares directly with scaled time.
        Recorder* action = Recorder::make(1);
        scene->runAction(action);
        bool queued = false;
        Director::shared().step(0.1f);  // the action applies t = 0
        // Forgets what fired in the warm-up frame, so that only the next frame is judged.
        everyFrame = tenth = 0;
        postToMainThread([&] { queued = true; });
        Director::shared().step(0.1f);

        EXPECT_NEAR(action->lastT, c.actionT, 1e-6f) << c.scale;
        EXPECT_FLOAT_EQ(u->lastDt, c.updateDt) << c.scale;
        EXPECT_EQ(everyFrame > 0, c.everyFrameTimer) << c.scale;
        EXPECT_EQ(tenth > 0, c.tenthTimer) << c.scale;
        EXPECT_EQ(queued, c.queue) << c.scale;
        // The timers refer to this iteration's locals by reference and must be gone before those
        // leave scope.
        Scheduler::shared().unscheduleAll(u);
        scene->stopAllActions();
    }
    auto scales = Journal::shared().find("scheduler", "timeScale");
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_EQ(scales[1].field("value"), "0.6");
    EXPECT_EQ(scales[2].field("value"), "0");
}

TEST_F(SchedulerPass, TimersCollectScaledTimeAndFireWithIt) {
    struct Case {
        const char* name;
        float interval, delay;
        unsigned times;
        std::vector<float> fired;  // collected dt of each firing over six frames of 0.1 s
    };
    // For 0.25 s the timer collects 0.1, 0.2, 0.3, fires with 0.3 and starts again from zero,
    // dropping the extra 0.05. The count is the total number of firings, so 3 gives three. A delay
    // replaces the first interval: 0.1 s, then 0.2 s twice, with 0.1 s left over after six frames.
    const Case cases[] = {
        {"every frame", 0, 0, Scheduler::kForever, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}},
        {"every 0.25 s", 0.25f, 0, Scheduler::kForever, {0.3f, 0.3f}},
        {"three times", 0, 0, 3, {0.1f, 0.1f, 0.1f}},
        {"once after a delay", 0, 0.35f, 1, {0.4f}},
        {"delay then interval", 0.2f, 0.1f, Scheduler::kForever, {0.1f, 0.2f, 0.2f}},
    };
    for (const auto& c : cases) {
        Updater* u = updater(c.name);
        std::vector<float> fired;
        Scheduler::shared().schedule(u, "k", [&](float dt) { fired.push_back(dt); }, c.interval, c.times, c.delay);
        for (int i = 0; i < 6; ++i) Scheduler::shared().tick(0.1f);
        ASSERT_EQ(fired.size(), c.fired.size()) << c.name;
        for (size_t i = 0; i < fired.size(); ++i) EXPECT_NEAR(fired[i], c.fired[i], 1e-5f) << c.name << " #" << i;
        Scheduler::shared().unscheduleAll(u);
    }
}

TEST_F(SchedulerPass, SchedulingAnExistingTimerAgainOnlyChangesItsInterval) {
    Updater* u = updater("u");
    int first = 0, second = 0;
    Scheduler::shared().schedule(u, "k", [&](float) { ++first; }, 0.5f);
    Scheduler::shared().tick(0.3f);
    Scheduler::shared().schedule(u, "k", [&](float) { ++second; }, 0.1f);
    // The 0.3 s already collected plus 0.1 s cover the new interval four times over, yet the timer
    // fires once.
    Scheduler::shared().tick(0.1f);
    EXPECT_EQ(first, 1) << "kept its callback and collected time, fired under the new interval";
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerPass, UnschedulingTakesEffectAtOnceAndNewSchedulesWaitForTheNextPass) {
    auto& s = Scheduler::shared();
    Updater* a = updater("a");
    Updater* b = updater("b");
    Updater* late = updater("late");
    s.scheduleUpdate(a, 0, false);
    s.scheduleUpdate(b, 0, false);
    a->onUpdate = [&] {
        s.unscheduleUpdate(a);  // itself, from its own callback
        s.unscheduleUpdate(b);  // someone later in the same pass
        // Neither the update nor the timer may run in this pass, although the timers' turn is
        // still to come.
        s.scheduleUpdate(late, -1, false);
        s.schedule(late, "t", [](float) { g_log.push_back("late timer"); }, 0);
    };
    s.tick(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a"}));
    g_log.clear();
    s.tick(0.1f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"late", "late timer"}));
}

TEST_F(SchedulerPass, ATargetIsRetainedWhileScheduledAndMayDropItselfMidCallback) {
    const long before = RefObject::liveObjects();
    auto* u = new Updater("self");
    Scheduler::shared().scheduleUpdate(u, 0, false);
    Scheduler::shared().schedule(u, "t", [](float) {}, 0);
    u->release();
    EXPECT_EQ(u->refCount(), 1u) << "one reference for all its schedules";
    // The lambda holds a bare pointer, because a counted one would make the object keep itself
    // alive. Writing the name after unscheduleAll needs the scheduler to hold the target until the
    // callback returns.
    u->onUpdate = [u] {
        Scheduler::shared().unscheduleAll(u);
        u->name = "still usable";
    };
    Scheduler::shared().tick(0.1f);
    // Back at the starting count, so the scheduler's last reference went away with the pass.
    EXPECT_EQ(RefObject::liveObjects(), before);
}

TEST_F(SchedulerPass, PausedTargetsKeepTheirSchedules) {
    Updater* u = updater("u");
    int fired = 0;
    Scheduler::shared().scheduleUpdate(u, 0, true);
    Scheduler::shared().schedule(u, "t", [&](float) { ++fired; }, 0, Scheduler::kForever, 0, true);
    Scheduler::shared().tick(0.1f);
    EXPECT_EQ(u->calls + fired, 0);
    // One call resumes both the update and the timer, which were scheduled as paused.
    Scheduler::shared().resumeTarget(u);
    Scheduler::shared().tick(0.1f);
    EXPECT_EQ(u->calls, 1);
    EXPECT_EQ(fired, 1);
    Scheduler::shared().pauseTarget(u);
    Scheduler::shared().tick(0.1f);
    EXPECT_EQ(u->calls, 1);
}

TEST_F(SchedulerPass, NodeMethodTimersAreKeyedByTheMethod) {
    struct Ticker : public Node {
        void tick(float) { ++ticks; }
        void tock(float) { ++tocks; }
        int ticks = 0, tocks = 0;
    };
    auto* n = createWith<Ticker>();
    scene->addChild(n);
    n->schedule(&Ticker::tick, 0);
    n->schedule(&Ticker::tock, 0);
    n->schedule(&Ticker::tick, 0.5f);  // only the interval changes
    EXPECT_TRUE(n->isScheduled(&Ticker::tick));
    // The 0.5 s interval now applies to tick, so one frame of 0.1 s reaches only tock, and the two
    // methods hold separate timers on one node.
    Director::shared().step(0.1f);
    EXPECT_EQ(n->ticks, 0);
    EXPECT_EQ(n->tocks, 1);
    n->unschedule(&Ticker::tock);
    EXPECT_FALSE(n->isScheduled(&Ticker::tock));
    EXPECT_TRUE(n->isScheduled(&Ticker::tick));
}

TEST_F(SchedulerPass, DroppedQueueTasksMayPostAgainAsTheyGo) {
    struct PostsWhenGone {
        // Posts while the queue is in the middle of dropping the task that owned this object.
        ~PostsWhenGone() { postToMainThread([] {}); }
    };
    auto capture = std::make_shared<PostsWhenGone>();
    postToMainThread([capture] {});
    // Leaves the queued task as the last owner, so the destructor runs inside the reset below.
    capture.reset();
    MainThreadQueue::shared().resetForTests();  // must not hold the queue's lock meanwhile
    // The task posted during the reset is kept, not dropped with the old ones; the second reset
    // removes it so that it does not stay behind after the test.
    EXPECT_EQ(MainThreadQueue::shared().pending(), 1u);
    MainThreadQueue::shared().resetForTests();
}
