/*
 * Loads skeleton data, atlases and their page textures from written assets, then plays animations
 * on a node and checks timing, queueing and listener events. The fixture writes one skeleton with
 * four animations and one atlas with two pages, and starts a scene so that frames reach the nodes
 * added to it. Loading tests compare names, durations, cache behaviour and reference counts.
 * Playback tests step the director by 0.1 s and count frames against the animation lengths, above
 * all the 0.9 s of "attack". The journal and the log show which calls and failures were recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"
#include "engine/director/Director.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureCache.h"
#include "engine/node/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/sched/Scheduler.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Animations out of alphabetical order, keyed by every kind of timeline.
const char* const kSkeleton = R"({
  "skeleton": {"spine": "3.8"},
  "bones": [{"name": "root"}],
  "animations": {
    "walk": {"bones": {"root": {"rotate": [{"time": 0, "angle": 1}, {"time": 0.5}, {"time": 1.2}]}}},
    "attack": {"slots": {"body": {"attachment": [{"time": 0.8, "name": "a"}]}},
               "events": [{"time": 0.3, "name": "hit"}], "drawOrder": [{"time": 0.9}]},
    "idle": {},
    "dead": {"deform": {"default": {"body": {"mesh": [{"time": 0.25}, {"time": 2.5}]}}}}
  }
})";

// Two pages separated by a blank line, with a leading blank line the reader has to skip. Indented
// lines belong to the region above them, so the regions are head and body on the first page and
// eye on the second, whose page settings are mostly left out.
const char* const kAtlas = "\nbase.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                           "head\n  rotate: false\n  xy: 2, 2\n  size: 10, 10\nbody\n  xy: 14, 2\n\n"
                           "face.png\nsize: 32,32\neye\n  xy: 0, 0\n";

}  // namespace

class Skeletons : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        env.writeAsset("spine/1/attack.json", kSkeleton);
        env.writeAsset("spine/1/character.atlas", kAtlas);
        // The image sizes match the atlas pages; tests read the width back to tell which image a
        // texture came from.
        env.writeAsset("spine/1/base.png", Fixtures::pngHeader(64, 64));
        env.writeAsset("spine/1/face.png", Fixtures::pngHeader(32, 32));
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().step(0);
    }
    // The scene keeps the node, so tests may use the bare pointer until they remove it.
    SkeletonNode* node() {
        SkeletonNode* n = SkeletonNode::create("spine/1/attack.json", "spine/1/character.atlas");
        scene->addChild(n);
        return n;
    }
    static void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Director::shared().step(dt);
    }

    Scene* scene = nullptr;
};

TEST_F(Skeletons, TheFixtureWritersGiveReadableFiles) {
    // Names with their lengths in seconds, deliberately including a zero length; the loader has to
    // return them in this order and not sorted.
    env.writeAsset("spine/2/unit.json", Fixtures::skeletonJson({{"wait", 1.5f}, {"attack", 0.25f}, {"pose", 0}}));
    env.writeAsset("spine/2/unit.atlas", Fixtures::skeletonAtlas({{"unit.png", 16, 16, {"head", "arm"}}}));
    env.writeAsset("spine/2/unit.png", Fixtures::pngHeader(16, 16));
    SkeletonAtlas* atlas = SkeletonAtlas::load("spine/2/unit.atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->regionNames(), (std::vector<std::string>{"head", "arm"}));
    ASSERT_EQ(atlas->pageCount(), 1u);
    EXPECT_NE(atlas->pageTexture(0), nullptr);
    SkeletonData* data = SkeletonData::load("spine/2/unit.json", atlas);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->animationNames(), (std::vector<std::string>{"wait", "attack", "pose"}));
    EXPECT_FLOAT_EQ(data->duration("wait"), 1.5f);
    EXPECT_FLOAT_EQ(data->duration("attack"), 0.25f);
    EXPECT_FLOAT_EQ(data->duration("pose"), 0.0f);
}

TEST_F(Skeletons, DataKeepsAnimationNamesInDocumentOrderWithTheirDurations) {
    // Data can be read without an atlas. The scale of 0.5 is stored but leaves the durations in
    // seconds untouched.
    SkeletonData* data = SkeletonData::load("spine/1/attack.json", nullptr, 0.5f);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->animationNames(), (std::vector<std::string>{"walk", "attack", "idle", "dead"}));
    EXPECT_FLOAT_EQ(data->duration("walk"), 1.2f);
    // A duration is the latest key time over all timelines of the animation: here 0.8 for the
    // slot, 0.3 for the event and 0.9 for the draw order give 0.9.
    EXPECT_FLOAT_EQ(data->duration("attack"), 0.9f);
    EXPECT_FLOAT_EQ(data->duration("idle"), 0.0f);
    EXPECT_FLOAT_EQ(data->duration("dead"), 2.5f);
    // An unknown name gives -1, which keeps it apart from "idle", a known animation of length 0.
    EXPECT_FLOAT_EQ(data->duration("run"), -1.0f);
    EXPECT_FLOAT_EQ(data->scale(), 0.5f);
    auto reads = Journal::shared().find("skeleton", "readData");
    ASSERT_EQ(reads.size(), 1u);  // what a cache test counts
    // The journal holds the resolved path, not the asset path passed to load.
    EXPECT_EQ(reads[0].field("path"), Files::shared().resolve("spine/1/attack.json"));
}

TEST_F(Skeletons, UnreadableSkeletonFilesAnswerNull) {
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
    };
    // Wrong types are refused, not converted: the quoted "1" fails although it looks like a
    // number.
    const Case cases[] = {
        {"missing", nullptr},
        {"not json", "{"},
        {"array root", "[]"},
        {"animations not an object", R"({"animations": []})"},
        {"a time that is not a number", R"({"animations": {"a": {"events": [{"time": "1"}]}}})"},
        {"a negative time", R"({"animations": {"a": {"events": [{"time": -1}]}}})"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("bad/") + c.what + ".json";
        if (c.text) env.writeAsset(path, c.text);
        // Cleared for each case so that the count below shows exactly one message per failure.
        Log::clear();
        EXPECT_EQ(SkeletonData::load(path, nullptr), nullptr) << c.what;
        EXPECT_EQ(Log::count(), 1u) << c.what;
    }
}

TEST_F(Skeletons, AtlasesReadPagesAndRegionsAndKeepTheirTexturesThroughACachePurge) {
    RefPtr<SkeletonAtlas> atlas = SkeletonAtlas::load("spine/1/character.atlas");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pageCount(), 2u);
    EXPECT_EQ(atlas->pageName(0), "base.png");
    EXPECT_EQ(atlas->pageName(1), "face.png");
    EXPECT_EQ(atlas->regionNames(), (std::vector<std::string>{"head", "body", "eye"}));
    RefPtr<Texture> page = atlas->pageTexture(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pixelsWide(), 64);

    // Pending autoreleases would still count as references, so the pool is emptied before the
    // cache is purged and the count is read.
    AutoreleasePool::drainMain();
    TextureCache::shared().removeAllTextures();
    EXPECT_EQ(atlas->pageTexture(0), page.get());
    EXPECT_EQ(page->refCount(), 2u);  // the atlas and this test
    // Disposing gives up the atlas's textures while the atlas object itself stays usable and
    // answers null for its pages.
    atlas->dispose();
    EXPECT_EQ(atlas->pageTexture(0), nullptr);
    EXPECT_EQ(page->refCount(), 1u);
}

TEST_F(Skeletons, AReplacedPageIsSeenAfterItsCacheEntryIsEvicted) {
    RefPtr<SkeletonAtlas> first = SkeletonAtlas::load("spine/1/character.atlas");
    // Overwrites the file under the same path with a width of 128, so the width tells a fresh read
    // from a cached texture.
    env.writeAsset("spine/1/base.png", Fixtures::pngHeader(128, 16));
    RefPtr<SkeletonAtlas> cached = SkeletonAtlas::load("spine/1/character.atlas");
    EXPECT_EQ(cached->pageTexture(0), first->pageTexture(0));  // same path, still cached
    // The cache is keyed by the resolved path, so the plain asset path has to go through Files
    // first.
    TextureCache::shared().removeTextureForKey(Files::shared().resolve("spine/1/base.png"));
    RefPtr<SkeletonAtlas> fresh = SkeletonAtlas::load("spine/1/character.atlas");
    EXPECT_EQ(fresh->pageTexture(0)->pixelsWide(), 128);
    EXPECT_EQ(first->pageTexture(0)->pixelsWide(), 64);  // the old atlas keeps its own
}

TEST_F(Skeletons, MissingAtlasesAndPagesAreReported) {
    EXPECT_EQ(SkeletonAtlas::load("spine/none.atlas"), nullptr);
    // Only blank lines means no page at all, which fails like a missing file.
    env.writeAsset("spine/empty.atlas", "\n\n");
    EXPECT_EQ(SkeletonAtlas::load("spine/empty.atlas"), nullptr);
    env.writeAsset("spine/2/character.atlas", "gone.png\nsize: 1,1\nr\n");
    Log::clear();
    SkeletonAtlas* atlas = SkeletonAtlas::load("spine/2/character.atlas");
    // A missing page image does not fail the load; the atlas comes back with a null texture for
    // that page. A node, by contrast, is not created without its skeleton data.
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->pageTexture(0), nullptr);
    EXPECT_TRUE(Log::contains("skeleton atlas page missing"));
    EXPECT_EQ(SkeletonNode::create("spine/1/none.json", "spine/1/character.atlas"), nullptr);
}

TEST_F(Skeletons, TracksCompleteOnScaledTimeAndStayCurrent) {
    SkeletonNode* n = node();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->animationNames().front(), "walk");
    Scheduler::shared().setTimeScale(0.5f);
    n->setTimeScale(2.0f);  // together: one second of animation per second
    const SkeletonTrackEntry* entry = n->setAnimation(0, "attack", false);
    ASSERT_NE(entry, nullptr);
    // Eight frames bring "attack" to 0.8 of its 0.9 s, and the ninth completes it.
    frames(8);
    EXPECT_FALSE(n->getCurrent()->isComplete());
    EXPECT_NEAR(n->getCurrent()->time, 0.8f, 1e-4);
    frames(1);
    EXPECT_TRUE(n->getCurrent()->isComplete());
    frames(5);
    // Five frames past the end the same entry is still current: a finished animation stays on its
    // track until something replaces it.
    ASSERT_EQ(n->getCurrent(), entry);
    EXPECT_EQ(n->getCurrent()->animation, "attack");
    EXPECT_TRUE(n->getCurrent()->isComplete());

    n->setAnimation(0, "walk", true);
    // Three seconds are two and a half rounds of the 1.2 s walk.
    frames(30);
    EXPECT_FALSE(n->getCurrent()->isComplete());  // a loop never completes
    EXPECT_TRUE(n->getCurrent()->loop);
}

TEST_F(Skeletons, QueuedEntriesStartByTheirDelay) {
    struct Case {
        const char* what;
        float mix;
        float delay;
        int framesBeforeStart;  // frames of 0.1 s until the second entry is current
    };
    // A positive delay counts from the start of "attack", so 0.3 s is 3 frames. Otherwise the
    // start is the length minus the mix plus the delay: 0.9 is 9 frames, 0.9 - 0.2 is 7, and 0.9 -
    // 0.2 - 0.3 is 4.
    const Case cases[] = {
        {"positive delay: after the first started", 0.0f, 0.3f, 3},
        {"no delay: when the first ends", 0.0f, 0.0f, 9},
        {"no delay, mixed: earlier by the mix", 0.2f, 0.0f, 7},
        {"negative delay: earlier still", 0.2f, -0.3f, 4},
    };
    for (const auto& c : cases) {
        SkeletonNode* n = node();
        n->setMix("attack", "walk", c.mix);
        n->setAnimation(0, "attack", false);
        ASSERT_NE(n->addAnimation(0, "walk", true, c.delay), nullptr);
        int frame = 0;
        // The limit of 50 ends the loop if the second entry never starts, so the test fails
        // instead of hanging.
        while (n->getCurrent()->animation == "attack" && frame < 50) {
            Director::shared().step(0.1f);
            ++frame;
        }
        EXPECT_EQ(frame, c.framesBeforeStart) << c.what;
        // The entry leaves the queue when it becomes current.
        EXPECT_EQ(n->queuedCount(), 0u) << c.what;
        n->removeFromParent();
    }
}

TEST_F(Skeletons, AnEntryAddedToAnEmptyTrackWaitsItsDelay) {
    SkeletonNode* n = node();
    n->addAnimation(1, "attack", false, 0.5f);
    frames(5);
    // The entry is already current while it waits, but its time stays at 0 until the 0.5 s have
    // passed; the next two frames then give 0.2.
    EXPECT_FLOAT_EQ(n->getCurrent(1)->time, 0.0f);
    frames(2);
    EXPECT_NEAR(n->getCurrent(1)->time, 0.2f, 1e-4);
}

TEST_F(Skeletons, ListenersHearStartCompleteAndEndAndTheTestHookCompletes) {
    SkeletonNode* n = node();
    std::vector<std::string> heard;
    // Set before the first setAnimation, because starting an entry reports at once and not at the
    // next frame.
    n->setListener([&](SkeletonNode*, int track, const SkeletonTrackEntry& e, SkeletonNode::TrackEvent ev) {
        // Indexed by the event's numeric value, so the order must follow that of TrackEvent.
        const char* names[] = {"start", "complete", "end"};
        heard.push_back(std::to_string(track) + " " + e.animation + " " + names[static_cast<int>(ev)]);
    });
    n->setAnimation(0, "idle", false);  // zero length: complete at the first frame
    n->addAnimation(0, "attack", false);
    // One frame completes and ends "idle" and starts the queued "attack", since an entry with no
    // length leaves nothing to wait for.
    frames(1);
    n->markComplete(0);
    n->markComplete(0);  // once only
    n->setAnimation(1, "walk", true);
    // Clearing reports an end for both tracks in track order, but no completion for the walk that
    // was cut short.
    n->clearTracks();
    const std::vector<std::string> expected = {
        "0 idle start",   "0 idle complete",   "0 idle end",   "0 attack start",
        "0 attack complete", "1 walk start", "0 attack end", "1 walk end",
    };
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(n->trackStates().empty());
}

TEST_F(Skeletons, UnknownAnimationsAnswerNullAndEveryCallIsRecorded) {
    SkeletonNode* n = node();
    EXPECT_EQ(n->setAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(n->addAnimation(0, "fly", true, 0), nullptr);
    EXPECT_EQ(n->getCurrent(), nullptr);
    // Mixes are stored by name without checking that the animations exist, as the last line
    // confirms.
    n->setMix("jump-first", "jump-fly", 0.1f);
    n->setTimeScale(1.5f);
    n->clearTrack(0);
    std::vector<std::string> ops;
    for (const auto& e : Journal::shared().ofCategory("skeleton")) ops.push_back(e.op);
    // The first two entries come from creating the node, which reads the atlas before the data.
    // Calls that returned null are recorded too, as is clearing a track that was already empty.
    const std::vector<std::string> expected = {"readAtlas", "readData",  "setAnimation", "addAnimation",
                                               "mix",       "timeScale", "clearTrack"};
    EXPECT_EQ(ops, expected);
    EXPECT_FLOAT_EQ(n->getMix("jump-first", "jump-fly"), 0.1f);
}
