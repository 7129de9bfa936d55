/*
 * Reads small scene files from memory, plays their timelines frame by frame through the director,
 * and checks which callbacks and completions come out and in what order. The fixture registers a
 * loader so that the file's root becomes a Page; the Page resolves keyframe selectors and hears
 * completions, writing both as strings into the fixture's event list. A typical test reads a page,
 * puts it on stage, runs a timeline on the player found with TimelinePlayer::of, steps frames and
 * compares the list. Time is passed in by hand, so results follow from frame counts and not from a
 * clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/scenefile/SceneFileReader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/scenefile/TimelineDelegate.h"
#include "engine/scenefile/TimelineNotFound.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The loader creates the pages, so a test cannot hand its list to one; pages reach the running
// fixture's list through this pointer. It is dereferenced without a null check, so page callbacks
// may run only between the fixture's SetUp and TearDown.
std::vector<std::string>* g_events = nullptr;

// A page read from a scene file: resolves its timeline callbacks, hears completions.
class Page : public Layer, public SelectorResolver, public TimelineDelegate {
public:
    static Page* create() { return createWith<Page>(); }
    MenuCallback onResolveCCBCCMenuItemSelector(RefObject*, const std::string&) override { return {}; }
    ControlCallback onResolveCCBCCControlSelector(RefObject*, const std::string&) override { return {}; }
    KeyframeCallback onResolveCCBCCCallFuncSelector(RefObject*, const std::string& name) override {
        // An empty callback means the page does not know the selector; it ends up in the journal
        // as unresolved and missing instead of being called.
        if (name == "unknown") return {};
        // The name is copied because the lambda runs after the resolver has returned. The page
        // itself is held as a bare pointer, so it must be alive when the callback fires.
        return KeyframeCallback([this, name](Node* node) {
            // Written before the hook runs, so the event is kept even when the hook removes the
            // page. The suffix makes a comparison fail if the callback receives a node other than
            // the page.
            g_events->push_back("callback " + name + (node == this ? "" : " (other node)"));
            if (onCallback) onCallback(name);
        });
    }
    void completedAnimationSequenceNamed(const std::string& name) override {
        // The running name is read during the call, so the event shows the player's state at that
        // moment: a chained timeline already appears as running, and "" means nothing follows.
        TimelinePlayer* player = TimelinePlayer::of(this);
        g_events->push_back("completed " + name + ", running \"" + (player ? player->runningTimelineName() : "?") + "\"");
        if (onCompleted) onCompleted(name);
    }

    // Optional hooks, empty unless a test sets them, for acting or noting the frame in the middle
    // of a player call.
    std::function<void(const std::string&)> onCallback;
    std::function<void(const std::string&)> onCompleted;
};

}  // namespace

class Timelines : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events = &events;
        // The name must match the "class" value that readPage writes, or the root would not become
        // a Page.
        LoaderRegistry::shared().registerLoader("Page", NodeLoaderFor<Page>::loader());
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().step(0);
    }
    void TearDown() override {
        g_events = nullptr;
        EngineTest::TearDown();
    }

    // Reads a page whose root has the given timelines; the player is its delegate.
    Page* readPage(const std::string& timelines, const std::string& autoplay = "") {
        // Callers pass only the list items. With one timeline "a" and autoplay "a" the text ends
        // in ],"autoplay":"a"}; with no autoplay name the key is left out altogether.
        std::string text = R"({"format":"vq-scene","version":1,"root":{"base":"Layer","class":"Page"},"timelines":[)" +
                           timelines + "]" + (autoplay.empty() ? "" : R"(,"autoplay":")" + autoplay + "\"") + "}";
        MemorySceneFiles::shared().put("page.ccbi", text);
        auto* reader = SceneFileReader::create();
        auto* page = dynamic_cast<Page*>(reader->read("page.ccbi"));
        // Attached after the read, when an autoplay timeline is already running. Its completion
        // still reaches the page, because that takes later frames.
        if (page) reader->timelinePlayer()->setDelegate(page);
        return page;
    }
    static void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Director::shared().step(dt);
    }

    Scene* scene = nullptr;
    std::vector<std::string> events;
};

TEST_F(Timelines, CompletionClearsTheRunningTimelineThenStartsTheChainedOneThenTellsTheDelegate) {
    Page* page = readPage(R"({"name":"start","duration":0.25,"next":"score"},
                             {"name":"score","duration":0.25},
                             {"name":"loop","duration":0.15,"next":"loop"})");
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    TimelinePlayer* player = TimelinePlayer::of(page);
    player->runTimeline("start");
    EXPECT_EQ(player->runningTimelineName(), "start");

    // At 0.1 s a frame "start" passes its 0.25 s on the third frame, and "score" is over by the
    // sixth. The four frames after that let the 0.15 s loop finish twice.
    frames(6);
    player->runTimeline("loop");
    frames(4);
    const std::vector<std::string> expected = {
        "completed start, running \"score\"",
        "completed score, running \"\"",
        "completed loop, running \"loop\"",
        "completed loop, running \"loop\"",
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(player->runningTimelineName(), "loop");
}

TEST_F(Timelines, UnknownTimelinesThrowTheEnginesOwnException) {
    Page* page = readPage(R"({"name":"step_0_intro","duration":1})");
    TimelinePlayer* player = TimelinePlayer::of(page);
    EXPECT_TRUE(player->hasTimeline("step_0_intro"));
    EXPECT_FALSE(player->hasTimeline("step_7_intro"));
    // Caught by hand rather than with EXPECT_THROW because the name carried by the exception is
    // checked too.
    try {
        player->runTimeline("step_7_intro");
        FAIL() << "no exception";
    } catch (const TimelineNotFound& e) {
        EXPECT_EQ(e.name(), "step_7_intro");
    }
    EXPECT_THROW(player->completeNow("nope"), TimelineNotFound);
}

TEST_F(Timelines, RunningAnotherTimelineReplacesTheCurrentOneWithoutACompletion) {
    Page* page = readPage(R"({"name":"a","duration":0.3},{"name":"b","duration":0.3})");
    scene->addChild(page);
    TimelinePlayer* player = TimelinePlayer::of(page);
    player->runTimeline("a");
    frames(2);
    player->runTimeline("b");
    frames(2);
    // Four frames make 0.4 s, so "a" would have completed at 0.3 s had it kept running, while "b"
    // has only reached 0.2 s.
    EXPECT_TRUE(events.empty());
    frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"completed b, running \"\""});
}

TEST_F(Timelines, AutoplayStartsOnReadButAdvancesOnlyWhileTheRootIsOnStage) {
    Page* page = readPage(R"({"name":"Default Timeline","duration":0.2})", "Default Timeline");
    // The page has no parent during parts of this test, so this reference keeps it alive.
    RefPtr<Page> keep(page);
    TimelinePlayer* player = TimelinePlayer::of(page);
    EXPECT_EQ(player->runningTimelineName(), "Default Timeline");
    // Five frames would be more than enough for 0.2 s, yet off stage the running time stays at 0.
    frames(5);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(player->runningTime(), 0);

    scene->addChild(page);
    frames(1);
    scene->removeChild(page, false);  // off stage, not cleaned up: the timeline waits
    frames(5);
    EXPECT_TRUE(events.empty());
    scene->addChild(page);
    // The 0.1 s played before the removal plus this frame's 0.1 s reach the duration, which shows
    // that the earlier progress was kept.
    frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"completed Default Timeline, running \"\""});
}

TEST_F(Timelines, CallbackKeyframesFireInTimeOrderOnScaledTimeIncludingAtTheEnd) {
    Page* page = readPage(R"({"name":"t","duration":1.0,"callbacks":[
        {"time":1.0,"selector":"atEnd"},{"time":0.0,"selector":"atStart"},
        {"time":0.5,"selector":"middle"},{"time":0.5,"selector":"unknown"}],
        "sounds":[{"time":0.5,"file":"sounds/web/se/dec.mp3"}]})");
    scene->addChild(page);
    TimelinePlayer* player = TimelinePlayer::of(page);
    player->runTimeline("t");
    Scheduler::shared().setTimeScale(0.5f);
    std::vector<std::pair<int, std::string>> seen;
    int frame = 0;
    page->onCallback = [&](const std::string& name) { seen.emplace_back(frame, name); };
    page->onCompleted = [&](const std::string& name) { seen.emplace_back(frame, "completed " + name); };
    for (frame = 1; frame <= 12; ++frame) Director::shared().step(0.2f);  // 0.1 s of timeline per frame

    // Frame 5 is 0.5 s and frame 10 is 1.0 s of timeline. A callback placed exactly at the end
    // comes before the completion, and the two frames after it fire nothing more.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "atStart"}, {5, "middle"}, {10, "atEnd"}, {10, "completed t"}};
    EXPECT_EQ(seen, expected);
    auto played = Journal::shared().find("audio", "playEffect");
    ASSERT_EQ(played.size(), 1u);
    auto calls = Journal::shared().find("scenefile", "timelineCallback");
    // The unresolved selector is journaled as well, so there are four entries. Callbacks with
    // equal times keep their order in the file, which puts "unknown" third.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].field("selector"), "unknown");
    EXPECT_EQ(calls[2].field("resolved"), "0");
    EXPECT_EQ(Journal::shared().find("scenefile", "selectorMissing").size(), 1u);
}

TEST_F(Timelines, APageMayRemoveItselfFromInsideItsOwnCompletion) {
    Page* page = readPage(R"({"name":"end","duration":0.1,"callbacks":[{"time":0.1,"selector":"bye"}]})");
    scene->addChild(page);
    TimelinePlayer* player = TimelinePlayer::of(page);
    // Counted while the page is still alive, so a lower number at the end shows that objects were
    // freed.
    long before = RefObject::liveObjects();
    // Removal with cleanup stops the player, so no "completed end" follows although this callback
    // sits at the very end of the timeline.
    page->onCallback = [&](const std::string&) { page->removeFromParent(true); };
    player->runTimeline("end");
    AutoreleasePool::drainMain();  // nothing but its parent keeps the page now
    frames(2);
    // The page and its player were kept alive for the callback, then freed.
    EXPECT_LT(RefObject::liveObjects(), before);
    EXPECT_EQ(events, std::vector<std::string>{"callback bye"});
}

TEST_F(Timelines, TheRootsCleanupStopsThePlayerWithoutACompletion) {
    Page* page = readPage(R"({"name":"a","duration":0.2})");
    RefPtr<Page> keep(page);
    scene->addChild(page);
    TimelinePlayer* player = TimelinePlayer::of(page);
    player->runTimeline("a");
    frames(1);
    // With cleanup the timeline is dropped, unlike a removal without it, so adding the page again
    // does not pick it up.
    scene->removeChild(page, true);
    EXPECT_EQ(player->runningTimelineName(), "");
    scene->addChild(page);
    frames(5);
    EXPECT_TRUE(events.empty());
}

TEST_F(Timelines, APausedRootHoldsItsTimelineUntilResumed) {
    Page* page = readPage(R"({"name":"a","duration":0.2})");
    scene->addChild(page);
    TimelinePlayer::of(page)->runTimeline("a");
    page->pauseSchedulerAndActions();
    // These 0.5 s would outlast the 0.2 s timeline if the pause did not hold it.
    frames(5);
    EXPECT_TRUE(events.empty());
    page->stopAllActions();  // actions are not timelines
    page->resumeSchedulerAndActions();
    frames(2);
    EXPECT_EQ(events, std::vector<std::string>{"completed a, running \"\""});
}

TEST_F(Timelines, TestHooksCompleteAndFireAtOnce) {
    Page* page = readPage(R"({"name":"idle","duration":5},
                             {"name":"end","duration":2,"callbacks":[{"time":1,"selector":"half"},{"time":2,"selector":"last"}]})");
    TimelinePlayer* player = TimelinePlayer::of(page);
    // Works with no timeline running; the result tells whether a callback of that name was found.
    // The event it writes is cleared below.
    EXPECT_TRUE(player->fireCallback("last"));
    EXPECT_FALSE(player->fireCallback("nothing"));
    events.clear();
    player->runTimeline("idle");
    player->completeNow("end");  // starts it, fires what is left, completes; off stage too
    const std::vector<std::string> expected = {"callback half", "callback last", "completed end, running \"\""};
    EXPECT_EQ(events, expected);
}

TEST_F(Timelines, TheRootsUserObjectIsLeftToTheGame) {
    Page* page = readPage(R"({"name":"a","duration":0.3})", "a");
    scene->addChild(page);
    TimelinePlayer* player = TimelinePlayer::of(page);
    // Replaces whatever the slot held before, so the player must be reachable and kept alive by
    // some other means.
    page->setUserObject(StringValue::create("the game's own"));
    AutoreleasePool::drainMain();
    EXPECT_EQ(TimelinePlayer::of(page), player);
    frames(4);
    EXPECT_EQ(events, std::vector<std::string>{"completed a, running \"\""});
}

TEST_F(Timelines, APlayerOutlivingItsRootForgetsIt) {
    RefPtr<TimelinePlayer> player;
    {
        // The page has no parent, so only this inner pool keeps it and leaving the block frees it;
        // the player survives through the outer reference.
        PoolScope scope;
        Page* page = readPage(R"({"name":"a","duration":1})", "a");
        player = TimelinePlayer::of(page);
    }
    AutoreleasePool::drainMain();
    EXPECT_EQ(player->root(), nullptr);
    EXPECT_EQ(player->runningTimelineName(), "");
    player->runTimeline("a");  // logged, harmless
    EXPECT_TRUE(Log::contains("the root is gone"));
    frames(2);
}
