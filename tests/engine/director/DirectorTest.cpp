/*
 * Steps the director frame by frame and checks which scenes are told what, and in which order.
 * Stage scenes append their name and the event to one shared log, which take() hands over and
 * empties, so a test can look at the events of a single step. Changes to the scene stack are only
 * requested by the calls and applied in step(), hence the pattern of change, step, compare.
 * Further tests cover transitions and their hold on touches, time scaling, fitting the view,
 * settings and the application delegate, several of them by reading the Journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/director/AppDelegate.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/director/View.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// One log for all stages, because the tests compare how the events of different scenes interleave.
std::vector<std::string> g_calls;

// A scene that reports its life-cycle events. Each hook logs first and then calls the Scene
// version, so anything the base call sets off lands in the log after its cause.
class Stage : public Scene {
public:
    static Stage* make(const std::string& name) {
        auto* s = createWith<Stage>();
        s->name = name;
        return s;
    }
    void onEnter() override {
        g_calls.push_back(name + ":enter");
        // Has to be sampled inside the hook: after the step, the running scene would look the same
        // whether it was switched before or after the enter.
        runningAtEnter = Director::shared().runningScene();
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        g_calls.push_back(name + ":enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        g_calls.push_back(name + ":exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        g_calls.push_back(name + ":exit");
        Scene::onExit();
    }
    void cleanup() override {
        g_calls.push_back(name + ":cleanup");
        Scene::cleanup();
    }
    std::string name;
    Scene* runningAtEnter = nullptr;
};

// Returning true claims the touch, and an open claim is what a transition later has to cancel.
class TouchCounter : public Layer {
public:
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
    void onTouchCancelled(Touch*) override { ++cancelled; }
    int began = 0, cancelled = 0;
};

class SceneStack : public EngineTest {
protected:
    Director& d = Director::shared();
    // The swap leaves the log empty, so the next call returns only what happened since this one.
    std::vector<std::string> take() {
        std::vector<std::string> calls;
        calls.swap(g_calls);
        return calls;
    }
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so events left by an earlier test or set off by that
        // set-up are dropped too.
        g_calls.clear();
    }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(SceneStack, ChangesWaitForTheNextStep) {
    Stage* a = Stage::make("a");
    d.runWithScene(a);
    EXPECT_EQ(d.runningScene(), nullptr);
    EXPECT_EQ(d.pendingScene(), a);
    EXPECT_TRUE(g_calls.empty());
    d.step();
    EXPECT_EQ(d.runningScene(), a);
    EXPECT_EQ(a->runningAtEnter, a) << "the incoming scene is already running in its own enter";
    EXPECT_EQ(d.pendingScene(), nullptr);

    Stage* b = Stage::make("b");
    d.replaceScene(b);
    EXPECT_EQ(d.runningScene(), a) << "the old scene runs until the step";
    // Throws away the enter events of a, so the comparison below sees the replacement alone.
    take();
    d.step();
    EXPECT_EQ(take(), (Calls{"a:exitStart", "a:exit", "a:cleanup", "b:enter", "b:enterDone"}));
    EXPECT_EQ(d.stackDepth(), 1u);
}

TEST_F(SceneStack, EachChangeNotifiesInItsOwnOrder) {
    struct Case {
        const char* name;
        std::function<void(Director&)> change;  // over a stack [root, top]
        Calls calls;
        std::vector<std::string> stack;
    };
    // cleanup marks a scene that leaves the stack for good. A push therefore exits top without it,
    // while replace and pop include it. Popping to level 0 and ending also clean up root, which
    // gets no exit because it was not the running scene. Popping to level 2 of 2 finds nothing
    // above that level and notifies nobody.
    const Case cases[] = {
        {"replace", [](Director& d) { d.replaceScene(Stage::make("new")); },
         {"top:exitStart", "top:exit", "top:cleanup", "new:enter", "new:enterDone"}, {"root", "new"}},
        {"push", [](Director& d) { d.pushScene(Stage::make("new")); },
         {"top:exitStart", "top:exit", "new:enter", "new:enterDone"}, {"root", "top", "new"}},
        {"pop", [](Director& d) { d.popScene(); },
         {"top:exitStart", "top:exit", "top:cleanup", "root:enter", "root:enterDone"}, {"root"}},
        {"pop to root", [](Director& d) { d.popToRootScene(); },
         {"top:exitStart", "top:exit", "top:cleanup", "root:enter", "root:enterDone"}, {"root"}},
        {"pop to level 2 of 2", [](Director& d) { d.popToSceneStackLevel(2); }, {}, {"root", "top"}},
        {"pop to level 0", [](Director& d) { d.popToSceneStackLevel(0); },
         {"top:exitStart", "top:exit", "top:cleanup", "root:cleanup"}, {}},
        {"end", [](Director& d) { d.end(); }, {"top:exitStart", "top:exit", "top:cleanup", "root:cleanup"}, {}},
        {"push then pop", [](Director& d) {
             // The two requests do not cancel out: both are carried out in order within one step,
             // so new goes through its full life and top enters again.
             d.pushScene(Stage::make("new"));
             d.popScene();
         },
         {"top:exitStart", "top:exit", "new:enter", "new:enterDone", "new:exitStart", "new:exit", "new:cleanup",
          "top:enter", "top:enterDone"},
         {"root", "top"}},
    };
    for (const auto& c : cases) {
        // The director is shared, and one that an earlier case has ended would ignore the steps of
        // the next case.
        d.resetForTests();
        d.runWithScene(Stage::make("root"));
        d.pushScene(Stage::make("top"));
        d.step();
        // Setting up the stack also logs events, among them those of root entering and being
        // covered; they are not part of the change under test.
        take();
        c.change(d);
        d.step();
        EXPECT_EQ(take(), c.calls) << c.name;
        std::vector<std::string> stack;
        // The cast holds because these cases put nothing but Stage objects on the stack.
        for (Scene* s : d.sceneStack()) stack.push_back(static_cast<Stage*>(s)->name);
        EXPECT_EQ(stack, c.stack) << c.name;
        EXPECT_EQ(d.ended(), c.stack.empty()) << c.name;
    }
}

TEST_F(SceneStack, PoppingTheLastSceneEndsTheDirector) {
    d.runWithScene(Stage::make("only"));
    d.step();
    // Popping at depth 1 leaves no scene to go back to, which ends the director just as end()
    // does.
    d.popScene();
    d.step();
    EXPECT_TRUE(d.ended());
    EXPECT_EQ(d.runningScene(), nullptr);
    bool ran = false;
    postToMainThread([&] { ran = true; });
    // Read after the director has ended, so any frame counted from here on would be wrong.
    const auto frames = d.frameCount();
    d.step();
    EXPECT_FALSE(ran) << "an ended director does nothing; queues wait";
    EXPECT_EQ(d.frameCount(), frames);
}

TEST_F(SceneStack, OnlyTheLastOfSeveralReplacesEnters) {
    d.runWithScene(Stage::make("a"));
    d.step();
    take();
    const long before = RefObject::liveObjects();
    // Superseded before it ever ran, b gets no enter and so no exit or cleanup either. This
    // differs from a push followed by a pop, where both requests are carried out.
    d.replaceScene(Stage::make("b"));
    d.replaceScene(Stage::make("c"));
    EXPECT_EQ(static_cast<Stage*>(d.pendingScene())->name, "c");
    d.step();
    EXPECT_EQ(take(), (Calls{"a:exitStart", "a:exit", "a:cleanup", "c:enter", "c:enterDone"}));
    EXPECT_EQ(RefObject::liveObjects(), before) << "a and b are gone, c runs in place of a";
}

TEST_F(SceneStack, StoppedAnimationSkipsWholeSteps) {
    d.runWithScene(Stage::make("a"));
    d.stopAnimation();
    // A stopped step leaves the requested scene pending and does not count as a frame; the first
    // step after startAnimation picks the request up.
    d.step();
    EXPECT_EQ(d.runningScene(), nullptr);
    EXPECT_EQ(d.frameCount(), 0u);
    d.startAnimation();
    d.step();
    EXPECT_NE(d.runningScene(), nullptr);
    EXPECT_EQ(d.frameCount(), 1u);
}

TEST_F(SceneStack, TheJournalNamesSceneTransitionAndDuration) {
    d.runWithScene(Stage::make("first"));
    d.replaceScene(Transition::create(TransitionKind::Fade, 0.5f, Stage::make("title"), colors::white));
    d.pushScene(Transition::create(TransitionKind::FlipRightOver, 0.5f, Stage::make("info")));
    d.popScene();
    // No step has been taken, so these entries are written when a change is requested, not when it
    // is applied.
    auto entries = Journal::shared().ofCategory("director");
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[0].op, "run");
    EXPECT_EQ(entries[1].op, "replace");
    EXPECT_EQ(entries[1].field("transition"), "fade");
    EXPECT_EQ(entries[1].field("duration"), "0.5");
    EXPECT_EQ(entries[2].op, "push");
    EXPECT_EQ(entries[2].field("transition"), "flipRightOver");
    EXPECT_EQ(entries[3].op, "pop");
    // The entry names the scene inside the transition. Only part of the text is compared, so the
    // rest of the description is free to differ.
    EXPECT_NE(entries[1].field("scene").find("Stage"), std::string::npos);
}

struct TransitionCase {
    TransitionKind kind;
    // Chooses pushScene over replaceScene, which decides whether the outgoing scene stays on the
    // stack or is cleaned up.
    bool push;
};

TEST_F(SceneStack, TransitionsSwitchAfterTheirDurationOfScaledTime) {
    const TransitionCase cases[] = {
        {TransitionKind::SlideInFromTop, false},  {TransitionKind::SlideInFromBottom, false},
        {TransitionKind::SlideInFromLeft, false}, {TransitionKind::SlideInFromRight, false},
        {TransitionKind::Fade, false},            {TransitionKind::FlipUpOver, false},
        {TransitionKind::FlipDownOver, false},    {TransitionKind::FlipLeftOver, false},
        {TransitionKind::FlipRightOver, true},    {TransitionKind::TurnOffTiles, true},
    };
    for (const auto& c : cases) {
        const std::string name = transitionKindName(c.kind);
        d.resetForTests();
        d.runWithScene(Stage::make("out"));
        d.step(0.1f);
        take();
        Stage* in = Stage::make("in");
        // With steps of 0.1 s, counting the one in which the transition enters, the time collected
        // is 0.1, 0.2, then 0.3. That passes 0.25 in the third step, and the switch follows in the
        // fourth.
        Transition* t = Transition::create(c.kind, 0.25f, in);
        if (c.push) {
            d.pushScene(t);
        } else {
            d.replaceScene(t);
        }
        d.step(0.1f);
        EXPECT_EQ(d.runningScene(), t) << name;
        EXPECT_TRUE(d.isInTransition()) << name;
        // During the effect both scenes are alive: the incoming one has entered, but the exit of
        // the outgoing one and the enterDone of the incoming one wait for the switch.
        EXPECT_EQ(take(), (Calls{"out:exitStart", "in:enter"})) << name;
        d.step(0.1f);
        d.step(0.1f);  // 0.3 s collected; the switch is made at the next step
        EXPECT_EQ(d.runningScene(), t) << name;
        d.step(0.1f);
        EXPECT_EQ(d.runningScene(), in) << name;
        // A pushed scene leaves the old one below it, so that one exits without cleanup and the
        // depth is 2.
        EXPECT_EQ(take(), c.push ? (Calls{"out:exit", "in:enterDone"}) : (Calls{"out:exit", "out:cleanup", "in:enterDone"}))
            << name;
        EXPECT_EQ(d.stackDepth(), c.push ? 2u : 1u) << name;
        // Whatever the effect did to the position and scale of the incoming scene has to be undone
        // by the time of the switch.
        EXPECT_EQ(in->getPosition(), Vec2(0, 0)) << name;
        EXPECT_EQ(in->getScaleX(), 1.0f) << name;
        EXPECT_EQ(in->getScaleY(), 1.0f) << name;
    }
}

TEST_F(SceneStack, ATransitionNeverEndsAtTimeScaleZero) {
    d.runWithScene(Stage::make("out"));
    d.step();
    d.replaceScene(Transition::create(TransitionKind::Fade, 0.5f, Stage::make("in")));
    Scheduler::shared().setTimeScale(0);
    for (int i = 0; i < 100; ++i) d.step();
    EXPECT_TRUE(d.isInTransition());
    Scheduler::shared().setTimeScale(1);
    // These steps must collect the full 0.5 s and leave one more to make the switch, so the
    // default step has to be at least 0.5 / 16 = 0.03125 s.
    for (int i = 0; i < 17; ++i) d.step();
    EXPECT_FALSE(d.isInTransition());
}

TEST_F(SceneStack, TouchesAreHeldBackDuringATransitionWithoutTouchingTheSwitch) {
    Stage* out = Stage::make("out");
    // Held here as well as by its parent, so the counters can still be read after the old scene
    // has been cleaned up.
    RefPtr<TouchCounter> layer(createWith<TouchCounter>());
    layer->setTouchEnabled(true);
    out->addChild(layer.get());
    d.runWithScene(out);
    d.step();
    TouchDispatcher& touches = TouchDispatcher::shared();
    touches.inject(TouchPhase::Began, 1, Vec2(5, 5));  // held open across the switch
    EXPECT_EQ(layer->began, 1);

    d.replaceScene(Transition::create(TransitionKind::Fade, 0.2f, Stage::make("in")));
    // The transition enters in this step and closes the gate, which cancels the touch held open
    // above.
    d.step(0.1f);
    EXPECT_EQ(layer->cancelled, 1) << "open claims are cancelled at the switch";
    // A tap that got through would raise began to 2.
    touches.tap(Vec2(5, 5));
    EXPECT_EQ(layer->began, 1) << "dropped, not queued";
    // The gate is separate from the general dispatch switch. If the transition used that switch
    // instead, it could overwrite a setting made by the game.
    EXPECT_TRUE(touches.isDispatchEnabled());
    EXPECT_TRUE(Journal::shared().find("touch", "dispatch").empty()) << "the global switch is never flipped";

    d.step(0.1f);
    // The step before brought the time to 0.2 s, the full duration; this one makes the switch and
    // opens the gate again.
    d.step(0.1f);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_FALSE(touches.isTransitionGateClosed());
}

TEST_F(SceneStack, ANewChangeDuringATransitionCompletesItFirst) {
    d.runWithScene(Stage::make("out"));
    d.step();
    d.replaceScene(Transition::create(TransitionKind::SlideInFromLeft, 1.0f, Stage::make("in")));
    d.step(0.1f);
    // Removes out:exitStart and in:enter, which is why the list below starts with out:exit.
    take();
    d.replaceScene(Stage::make("next"));
    d.step(0.1f);
    // The interrupted transition is finished early rather than dropped: in receives its enterDone
    // before it is replaced, so no scene is left half entered.
    EXPECT_EQ(take(), (Calls{"out:exit", "out:cleanup", "in:enterDone", "in:exitStart", "in:exit", "in:cleanup",
                             "next:enter", "next:enterDone"}));
    EXPECT_FALSE(TouchDispatcher::shared().isTransitionGateClosed());
}

TEST_F(SceneStack, TheStepDrivesTheFrameInItsFixedOrder) {
    struct Ticker : public Node {
        void update(float dt) override { seen.push_back(dt); }
        std::vector<float> seen;
    };
    Stage* s = Stage::make("a");
    RefPtr<Ticker> ticker(createWith<Ticker>());
    s->addChild(ticker.get());
    // Scheduled before the scene runs, so the ticker can only be updated in the first step if the
    // scene enters ahead of the update pass.
    ticker->scheduleUpdate();
    d.runWithScene(s);
    Scheduler::shared().setTimeScale(0.5f);
    std::vector<std::string> order;
    // Looks at the running scene when the queue is drained, not when the block is posted, and so
    // records on which side of the switch the queue runs.
    postToMainThread([&] { order.push_back(d.runningScene() == s ? "queue after the switch" : "queue before"); });
    d.step(0.2f);
    // Exact equality works here because halving a float loses nothing: 0.2f times 0.5f is
    // precisely 0.1f.
    EXPECT_EQ(ticker->seen, (std::vector<float>{0.1f})) << "the pending scene entered before the pass, with scaled dt";
    EXPECT_EQ(order, (std::vector<std::string>{"queue after the switch"}));
    EXPECT_EQ(d.frameCount(), 1u);
}

TEST_F(SceneStack, ShowAllFitsTheDesignIntoTheFrame) {
    struct Case {
        float frameW, frameH;
        float scale;
        Rect viewRect;
    };
    // The scale is the smaller of the two ratios, and the spare room is split evenly. For 720 x
    // 1280 the ratios are 1.125 and 1.333, so 1.125 wins; the height becomes 960 * 1.125 = 1080,
    // leaving (1280 - 1080) / 2 = 100 below and above. For 1536 x 2048 the height decides, and the
    // margins are at the sides.
    const Case cases[] = {
        {640, 960, 1, {0, 0, 640, 960}},
        {1280, 1920, 2, {0, 0, 1280, 1920}},
        {720, 1280, 1.125f, {0, 100, 720, 1080}},
        {1536, 2048, 2048.0f / 960, {(1536 - 640 * 2048.0f / 960) / 2, 0, 640 * 2048.0f / 960, 2048}},
    };
    for (const auto& c : cases) {
        View* view = View::create();
        view->setFrameSize(c.frameW, c.frameH);
        view->setDesignResolution(640, 960, ResolutionPolicy::ShowAll);
        d.setView(view);
        EXPECT_TRUE(d.hasView());
        EXPECT_FLOAT_EQ(view->scaleX(), c.scale);
        // Sizes in design units stay the same whatever the frame, so layout code need not know the
        // real screen.
        EXPECT_EQ(d.visibleSize(), Size(640, 960));
        EXPECT_EQ(d.visibleOrigin(), Vec2(0, 0));
        EXPECT_EQ(d.windowSize(), Size(640, 960));
        const Rect r = view->viewRectInPixels();
        EXPECT_NEAR(r.origin.x, c.viewRect.origin.x, 1e-3);
        EXPECT_NEAR(r.origin.y, c.viewRect.origin.y, 1e-3);
        EXPECT_NEAR(r.size.width, c.viewRect.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.viewRect.size.height, 1e-3);
    }
}

TEST_F(SceneStack, SettingsReadBackAsSet) {
    EXPECT_FALSE(d.hasView());
    EXPECT_EQ(View::shared(), View::shared());
    View::shared()->setFrameSize(1080, 1920);
    // The director reports a view only once it has been given one; the existence of the shared
    // view is not enough.
    d.setView(View::shared());
    EXPECT_TRUE(d.hasView());
    EXPECT_EQ(d.view()->frameSize(), Size(1080, 1920));
    EXPECT_DOUBLE_EQ(d.animationInterval(), 1.0 / 30);
    d.setAnimationInterval(1.0 / 60);
    d.setDisplayStats(true);
    d.setContentScaleFactor(2);
    EXPECT_DOUBLE_EQ(d.animationInterval(), 1.0 / 60);
    EXPECT_TRUE(d.isDisplayingStats());
    // The 640 x 960 design size times the content scale of 2, not the 1080 x 1920 frame.
    EXPECT_EQ(d.windowSizeInPixels(), Size(1280, 1920));
    int purged = 0;
    d.addPurgeHook("test", [&] { ++purged; });
    d.purgeCachedData();
    EXPECT_EQ(purged, 1);
    EXPECT_EQ(Journal::shared().find("director", "purgeCachedData").size(), 1u);
    EXPECT_EQ(Journal::shared().find("files", "purge").size(), 1u) << "the full-path cache goes too";
}

namespace {

// Keeps the callbacks in the order they arrive, so a repeated or missing one shows up in the list.
class RecordingDelegate : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(SceneStack, TheApplicationHandsLaunchAndBackgroundingToItsDelegate) {
    RecordingDelegate delegate;
    Application& app = Application::shared();
    app.setDelegate(&delegate);
    EXPECT_TRUE(app.run());
    app.enterBackground();
    // Ignored altogether: the delegate is not called again, and the journal holds three entries,
    // not four.
    app.enterBackground();  // already there
    app.enterForeground();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
    EXPECT_EQ(Journal::shared().ofCategory("app").size(), 3u);
    // The delegate is a local variable and the application is shared, so the pointer must be taken
    // back before this function returns.
    app.setDelegate(nullptr);
}
