/*
 * Drives the event recap from its posted request to the return to the web hub. open() registers
 * the reply, replaces the running scene and lets two frames pass, after which the scene has either
 * pushed a recap layer or already asked for the hub. Timelines are then run out with play(), and
 * taps go straight into the layer's press handlers through next() and skip(). The helpers look the
 * running scene up afresh at each call, so they follow whatever open() last put on screen. A tap
 * that moves the recap on needs the current timeline to have ended, except once the closing one
 * has started.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "engine/core/RefArray.h"
#include "feature/EventSummaryData.h"
#include "feature/EventSummaryLayer.h"
#include "feature/EventSummaryScene.h"

namespace {

// Used both as the scene's access URL and as the key under which open() registers the reply, so
// the two cannot drift apart.
constexpr const char* kPath = "event/summary/1";

// An event file with the given timelines of 0.3 s and the two buttons.
std::string eventFile(std::initializer_list<const char*> timelines) {
    // A comma goes in front of each entry but the first: {"1"} gives one object, {"1","2"} two
    // objects with one comma between.
    std::string list;
    for (const char* name : timelines)
        list += std::string(list.empty() ? "" : ",") + R"({"name":")" + name + R"(","duration":0.3})";
    return R"({"format":"vq-scene","version":1,"root":{"base":"Layer","class":"EventSummaryLayer","size":[640,960]},
               "timelines":[)" + list + "]}";
}

class EventSummarySceneTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        usePackagedAssets({"ccbi/eventsummary/EventSummaryLayer1.ccbi", "ccbi/eventsummary/EventSummaryLayer2.ccbi",
                           "ccbi/eventsummary/EventSummaryMaskLayer.ccbi"});
        EventSummaryScene::registerScenes(SceneManager::sharedManager());
        EventSummaryScene::_accessUrl = kPath;
    }

    // The reply has to be registered before replace(), because making the scene already starts its
    // request.
    EventSummaryScene* open(const std::string& json) {
        answer(kPath, json);
        SceneManager::sharedManager()->replace(scene_def::EVENT_SUMMARY_SCENE);
        frame(2);
        return running<EventSummaryScene>();
    }
    // Null when another scene is running or no recap layer was pushed; the count is tested before
    // last() is asked.
    EventSummaryLayer* recap() {
        EventSummaryScene* scene = running<EventSummaryScene>();
        if (!scene || scene->getContentsLayerStack()->count() == 0) return nullptr;
        return dynamic_cast<EventSummaryLayer*>(scene->getContentsLayerStack()->last());
    }
    // Dereferences recap() unchecked, so a test may tap once open() has pushed a layer, and not
    // before.
    void next() { recap()->onPressToNext(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE); }
    void skip() { recap()->onPressToSkip(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE); }
    std::string playing() { return recap()->runningTimelineName(); }
};

TEST_F(EventSummarySceneTest, PostsItsPathAndABareReplyReturnsAtOnceWithItsMusic) {
    EventSummaryScene* scene = open(R"({"error_cd":100000})");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sentTo(kPath).tag, std::string("POST ") + kPath);
    // Even a reply without event keys makes a record; its event id is the default -1.
    ASSERT_NE(scene->getData(), nullptr);
    EXPECT_EQ(scene->getData()->getEventId(), -1);
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/mypage/index");
    EXPECT_EQ(music(), "sounds/web/bgm/story.mp3");
    EXPECT_FALSE(progress);
    EXPECT_EQ(recap(), nullptr);
}

TEST_F(EventSummarySceneTest, FailedTransferOffersARetry) {
    failTransfer(kPath);
    SceneManager::sharedManager()->replace(scene_def::EVENT_SUMMARY_SCENE);
    frame(2);
    ASSERT_NE(running<EventSummaryScene>(), nullptr);
    ASSERT_EQ(alertsIn(running<EventSummaryScene>()).size(), 1u);
    EXPECT_EQ(messageOf(alertsIn(running<EventSummaryScene>())[0]), "ConnectionError_Retry");
}

TEST_F(EventSummarySceneTest, AnEventWithoutAFileReturnsLikeNoEvent) {
    // No packaged file belongs to event 99, yet the page named in the reply is still the one
    // returned to.
    open(R"({"error_cd":100000,"EVENT_ID":99,"RESULT_URL":"/after"})");
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/after");
    EXPECT_EQ(music(), "sounds/web/bgm/story.mp3");
    EXPECT_FALSE(progress);
}

TEST_F(EventSummarySceneTest, TheRecapPlaysEachSceneOnATapThenClosesAndLeaves) {
    EventSummaryScene* scene = open(R"({"error_cd":100000,"EVENT_ID":1,"RESULT_URL":"/feature/after/event"})");
    ASSERT_NE(recap(), nullptr);
    EXPECT_EQ(scene->getFooterLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(playing(), "1");
    next();  // during a timeline: ignored
    EXPECT_EQ(playing(), "1");
    // Each pass runs the 0.3 s timeline out, which sets the loop flag, and the tap then starts the
    // following timeline and clears the flag again.
    for (const char* scenePlayed : {"2", "3", "last_loop"}) {
        play(0.3f);
        EXPECT_TRUE(recap()->getNowLoopFlg());
        next();
        EXPECT_EQ(playing(), scenePlayed);
        EXPECT_FALSE(recap()->getNowLoopFlg());
    }
    // The last flag is already set while "last_loop" plays, but the hub is not asked for until a
    // further tap.
    EXPECT_TRUE(recap()->getLastFlg());
    EXPECT_FALSE(leftForTheHub());
    play(0.3f);
    next();
    EXPECT_TRUE(leftForTheHub());
    EXPECT_EQ(WebScene::_accessUrl, "/feature/after/event");
}

TEST_F(EventSummarySceneTest, SkipWhileWaiting) {
    // Event 1 has no "0": the closing plays at once; event 2 plays "0".
    const struct {
        const char* json;
        const char* played;
    } cases[] = {
        {R"({"error_cd":100000,"EVENT_ID":1})", "last_loop"},
        {R"({"error_cd":100000,"EVENT_ID":2})", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The framework sets the fixture up once per test, so each case first tears down the one
        // before it and starts afresh.
        TearDown();
        SetUp();
        open(c.json);
        play(0.3f);
        skip();
        EXPECT_EQ(playing(), c.played);
    }
    // After the closing has started in event 1, the next tap leaves.
    TearDown();
    SetUp();
    open(R"({"error_cd":100000,"EVENT_ID":1})");
    play(0.3f);
    skip();
    // No play() comes between the two taps: the closing is still running, and unlike a tap during
    // "1" this one is accepted.
    next();
    EXPECT_TRUE(leftForTheHub());
}

TEST_F(EventSummarySceneTest, SkipWhilePlayingDoesNothingAndAfterTheClosingLeaves) {
    open(R"({"error_cd":100000,"EVENT_ID":1})");
    skip();
    EXPECT_EQ(playing(), "1");
    EXPECT_EQ(recap()->getTalkIndex(), 1);
    // Three rounds lead from "1" through "2" and "3" to "last_loop".
    for (int i = 0; i < 3; ++i) {
        play(0.3f);
        next();
    }
    ASSERT_EQ(playing(), "last_loop");
    skip();
    EXPECT_TRUE(leftForTheHub());
}

TEST_F(EventSummarySceneTest, AFileWithoutClosingTimelineClosesSoTheNextTapLeaves) {
    // Stored before open(), since the recap layer for event 5 is loaded from this path while the
    // scene is built.
    engine::MemorySceneFiles::shared().put("ccbi/eventsummary/EventSummaryLayer5.ccbi", eventFile({"1"}));
    open(R"({"error_cd":100000,"EVENT_ID":5})");
    play(0.3f);
    next();  // no "2" and no "last_loop": nothing runs, the recap is closed
    EXPECT_EQ(playing(), "");
    EXPECT_TRUE(recap()->getLastFlg());
    next();
    EXPECT_TRUE(leftForTheHub());
}

TEST_F(EventSummarySceneTest, CompletionFlagsTestTheNameWithinLoopAndLast) {
    const struct {
        const char* name;
        bool waits, closes;
    } cases[] = {
        {"1", true, false}, {"2", true, false}, {"last_loop", true, false},
        {"loop", false, false}, {"last", true, true}, {"0", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new layer per case keeps the flags of one name from carrying over to the next. The
        // name is looked for inside "loop" and inside "last", so "last_loop", longer than both,
        // matches neither: it waits but does not close.
        EventSummaryLayer* layer = EventSummaryLayer::create();
        layer->completedAnimationSequenceNamed(c.name);
        EXPECT_EQ(layer->getNowLoopFlg(), c.waits);
        EXPECT_EQ(layer->getLastFlg(), c.closes);
    }
}

TEST_F(EventSummarySceneTest, SettingARecordReleasesTheOneItReplaces) {
    EventSummaryScene* scene = open(R"({"error_cd":100000,"EVENT_ID":1})");
    engine::RefPtr<EventSummaryData> first(scene->getData());
    // One reference is the scene's, the other is held by first.
    ASSERT_EQ(first->refCount(), 2u);
    scene->setData(new EventSummaryData());
    EXPECT_EQ(first->refCount(), 1u);
}

TEST_F(EventSummarySceneTest, LeavingReleasesTheRecordAndEmptiesTheTextureCache) {
    EventSummaryScene* scene = open(R"({"error_cd":100000})");
    // Keeps the scene alive after it has been replaced, so that it can still be asked for its
    // record.
    engine::RetainGuard keep(scene);
    // The bare reply has already requested the hub; this frame carries the change of scene out.
    frame();
    EXPECT_FALSE(scene->hasRecord());
    EXPECT_FALSE(engine::Journal::shared().find("texture", "removeAll").empty());
}

}  // namespace
