/*
 * Exercises the queue of timed sound requests and the audio layer below it, down to the engine's
 * player. Requests enter the manager, wait for their delay as update adds up frame time, and then
 * become music or effects according to their path. Results are read from the player's state and
 * from the journal of audio calls. The manager, audio layer and player are reached through shared
 * instances, so a test builds on what its own earlier calls left there. Mapping tables must be on
 * disk before the manager's init, and the fade tests need a main-thread frame before volume
 * changes arrive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/sound/AudioManager.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/platform/Threads.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

namespace {

// The folders in these paths carry meaning: "/bgm/" makes a request looping music and "/se/" an
// effect, while "web" and "app" decide which preload call takes an effect.
const char* kHit = "sounds/app/se/hit.mp3";
const char* kDec = "sounds/web/se/dec.mp3";
const char* kHome = "sounds/web/bgm/home.mp3";
const char* kBattle = "sounds/app/bgm/battle1.mp3";

std::string mappingPlist() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>1</key><string>sounds/app/se/hit.mp3</string>"
           "<key>2</key><string>sounds/web/bgm/home.mp3</string>"
           "<key>3</key><string>sounds/web/se/dec.mp3</string>"
           "<key>4</key><string>sounds/app/bgm/battle1.mp3</string>"
           "</dict></plist>";
}

// The value is a mapping number, not a path, so a lookup by URI takes two steps: "/mypage/index"
// gives "2", and the mapping table turns that into the home music.
std::string uriPlist() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>/mypage/index</key><string>2</string>"
           "</dict></plist>";
}

class SoundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The content is a mere three bytes because the tests look at calls and player state, not
        // at decoded sound.
        for (const char* f : {kHit, kDec, kHome, kBattle}) env.writeAsset(f, "ID3");
    }
    void TearDown() override {
        // The schedule is registered under the node, so it is removed before the node's reference
        // is given up. Tests that never started the ticker leave the pointer null.
        if (ticker_) engine::Scheduler::shared().unscheduleAll(ticker_);
        engine::safeRelease(ticker_);
        EngineTest::TearDown();
    }

    void installTablesInAppData() {
        env.writeWritable("AppData/sounds/mapping.plist", mappingPlist());
        env.writeWritable("AppData/sounds/mapping_url.plist", uriPlist());
        // The tables are read here, so both files have to be written first.
        manager()->init();
    }
    static AudioManager* manager() { return AudioManager::sharedManager(); }
    static VQAudioEngine* audio() { return VQAudioEngine::sharedInstance(); }
    static engine::AudioEngine& player() { return engine::AudioEngine::shared(); }
    // Counts since the journal was last cleared, so a test with earlier calls has to compare with
    // a previous count or clear first.
    static size_t count(const char* op) { return engine::Journal::shared().find("audio", op).size(); }

    // Drives the queue every frame, as the battle's frame step does.
    void driveQueueEachFrame() {
        ticker_ = engine::Node::create();
        // Keeps the node alive between frames; TearDown gives this reference back.
        ticker_->retain();
        engine::Scheduler::shared().schedule(ticker_, "audio", [](float dt) { manager()->update(dt); }, 0);
    }
    static void frame(float dt) { engine::Director::shared().step(dt); }

    engine::Node* ticker_ = nullptr;
};

AUDIO_DATA request(float delay, const char* file, bool loop, float duration) {
    AUDIO_DATA d;
    d.delay = delay;
    d.file = file;
    d.loop = loop;
    d.duration = duration;
    return d;
}

}  // namespace

TEST_F(SoundTest, DelayedTimedEffectStartsAfterItsDelayAndStopsAfterItsDuration) {
    driveQueueEachFrame();
    manager()->pushWithAudioData(request(1.0f, kHit, false, 2.0f));
    int startFrame = 0, endFrame = 0;
    unsigned id = 0;
    for (int f = 1; f <= 20; ++f) {
        // A quarter of a second is exact in binary, so the sums reach 1.0 and 3.0 without rounding
        // and the frame numbers below are certain.
        frame(0.25f);
        if (!startFrame && count("playEffect") == 1) {
            startFrame = f;
            // The id has to be taken while the effect plays, because the list is empty again once
            // it ends.
            id = manager()->loopingEffectIds().at(0);
            EXPECT_TRUE(player().isEffectAlive(id));  // a timed effect loops until its end
        }
        if (!endFrame && manager()->queue().empty()) endFrame = f;
    }
    EXPECT_EQ(startFrame, 5);  // the first frame adds no time: 1.0 s after four more
    // Delay and duration add up: 1.0 + 2.0 = 3.0 s is twelve steps of 0.25 after the first frame,
    // which makes frame 13.
    EXPECT_EQ(endFrame, 13);   // 3.0 s accumulated
    EXPECT_FALSE(player().isEffectAlive(id));
    EXPECT_TRUE(manager()->loopingEffectIds().empty());
}

TEST_F(SoundTest, RequestWithoutDelayOrDurationPlaysDuringThePushAndLeavesTheQueue) {
    installTablesInAppData();
    // The values are delay, mapping number, loop and duration. No frame is driven here, so the
    // play call can only come from the push itself.
    manager()->pushWithAudioMappingData({0.0f, 1, false, 0.0f});
    auto plays = engine::Journal::shared().find("audio", "playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].field("path"), kHit);
    EXPECT_EQ(plays[0].field("loop"), "false");
    EXPECT_TRUE(manager()->queue().empty());
}

TEST_F(SoundTest, MappingNumbersQueueMusicLoopingAndEffectsByTheirPath) {
    installTablesInAppData();
    // The request says not to loop, yet the path for number 2 contains "/bgm/", so the music
    // loops.
    manager()->pushWithAudioMappingData({0.0f, 2, false, 0.0f});
    EXPECT_EQ(player().currentMusic(), kHome);
    EXPECT_TRUE(player().isMusicLooping());
    EXPECT_TRUE(audio()->isBgmPlaying());

    AUDIO_DATA bgm = manager()->makeAudioDataWithMapping({0.5f, 4, false, 3.0f});
    EXPECT_EQ(bgm.file, kBattle);
    EXPECT_TRUE(bgm.loop);  // "/bgm/" forces looping
    EXPECT_FLOAT_EQ(bgm.delay, 0.5f);
    EXPECT_FLOAT_EQ(bgm.duration, 3.0f);

    // An unknown number gives the empty path: queued as music, it plays nothing.
    const size_t musicPlays = count("playMusic");
    // Compared with the count taken just before, since the home music has already been played
    // once. The unknown number must not stop that music either.
    manager()->pushWithAudioMappingData({0.0f, 99, false, 0.0f});
    EXPECT_EQ(count("playMusic"), musicPlays);
    EXPECT_EQ(count("playEffect"), 0u);
    EXPECT_EQ(player().currentMusic(), kHome);
}

TEST_F(SoundTest, TablesAreReadOnlyFromTheAppDataDirectory) {
    env.writeAsset("sounds/mapping.plist", mappingPlist());  // packaged, found by the search paths
    env.writeAsset("sounds/mapping_url.plist", uriPlist());
    manager()->init();
    EXPECT_FALSE(manager()->hasMappingTable());
    EXPECT_EQ(manager()->getFilenameWithMappingNo(1), "");
    EXPECT_EQ(manager()->getFilenameWithUri("/mypage/index"), "");
    // Without a table the whole request falls back to its defaults: the delay of 1.0, the loop
    // flag and the duration of 2.0 are dropped along with the path.
    AUDIO_DATA none = manager()->makeAudioDataWithMapping({1.0f, 1, true, 2.0f});
    EXPECT_EQ(none.file, "");
    EXPECT_FALSE(none.loop);
    EXPECT_EQ(none.delay, 0.0f);
    EXPECT_EQ(none.duration, 0.0f);

    installTablesInAppData();
    EXPECT_EQ(manager()->getFilenameWithMappingNo(3), kDec);
    // A number the loaded table lacks gives the same empty path as a missing table.
    EXPECT_EQ(manager()->getFilenameWithMappingNo(5), "");
    EXPECT_EQ(manager()->getFilenameWithUri("/mypage/index"), kHome);
    EXPECT_EQ(manager()->getFilenameWithUri("/gacha/top"), "");
}

TEST_F(SoundTest, EndingTheSecondTimedLoopFirstKeepsTheFirstOnesId) {
    driveQueueEachFrame();
    // Two loops of different length, where the one started later ends earlier. This catches code
    // that removes the oldest or the first id instead of the one that ended.
    manager()->pushWithAudioData(request(0.0f, kHit, false, 2.0f));
    manager()->pushWithAudioData(request(0.0f, kDec, false, 1.0f));
    frame(0.5f);  // both start
    ASSERT_EQ(manager()->loopingEffectIds().size(), 2u);
    const unsigned first = manager()->loopingEffectIds()[0];
    const unsigned second = manager()->loopingEffectIds()[1];
    frame(0.5f);
    frame(0.5f);  // 1.0 s: the second ends
    EXPECT_EQ(manager()->loopingEffectIds(), std::vector<unsigned>{first});
    EXPECT_FALSE(player().isEffectAlive(second));
    EXPECT_TRUE(player().isEffectAlive(first));
    // Accumulated time is now 1.0 s; these two frames bring it to 2.0 s, the end of the first
    // loop.
    frame(0.5f);
    frame(0.5f);
    EXPECT_TRUE(manager()->loopingEffectIds().empty());
    EXPECT_TRUE(manager()->queue().empty());
}

TEST_F(SoundTest, StoppingEffectsLeavesQueuedRequestsThatStartLater) {
    driveQueueEachFrame();
    // A loop with duration 0 has no end of its own. It leaves the queue as soon as it has started,
    // so its id in the looping list is what stopEffect has to work from.
    manager()->pushWithAudioData(request(0.0f, kHit, true, 0.0f));
    manager()->pushWithAudioData(request(1.0f, kDec, false, 0.0f));
    frame(0.5f);
    ASSERT_EQ(manager()->loopingEffectIds().size(), 1u);
    manager()->stopEffect();
    EXPECT_TRUE(manager()->loopingEffectIds().empty());
    EXPECT_TRUE(player().loopingEffects().empty());
    // The request still waiting for its delay of 1.0 s is left. Frames two and three bring the
    // accumulated time from 0 to 0.5 and 1.0, and it starts then.
    EXPECT_EQ(manager()->queue().size(), 1u);
    frame(0.5f);
    frame(0.5f);
    auto plays = engine::Journal::shared().find("audio", "playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].field("path"), kDec);
    EXPECT_TRUE(manager()->queue().empty());
}

TEST_F(SoundTest, DisabledEffectsAnswerNoSoundAndALoopRemembersIt) {
    audio()->setPlayEffectSoundFlg(false);
    EXPECT_EQ(audio()->playEffect(kHit), VQAudioEngine::kNoSound);
    manager()->pushWithAudioData(request(0.0f, kHit, true, 0.0f));
    // Works through the queue once without advancing time, which is enough for a request with no
    // delay.
    manager()->update(0);
    EXPECT_EQ(manager()->loopingEffectIds(), std::vector<unsigned>{VQAudioEngine::kNoSound});
    // Stopping has to cope with an id that belongs to no playing sound.
    manager()->stopLoopEffect();
    EXPECT_EQ(count("playEffect"), 0u);
}

TEST_F(SoundTest, DestroyForgetsTablesStopsLoopsAndEmptiesTheQueue) {
    installTablesInAppData();
    manager()->pushWithAudioData(request(0.0f, kHit, true, 0.0f));
    manager()->pushWithAudioData(request(5.0f, kDec, false, 0.0f));
    // Starts the loop but leaves the second request waiting for its 5 s, so Destroy meets one
    // playing sound and one queued request.
    manager()->update(0);
    manager()->Destroy();
    EXPECT_FALSE(manager()->hasMappingTable());
    EXPECT_FALSE(manager()->hasUriTable());
    EXPECT_TRUE(manager()->queue().empty());
    EXPECT_TRUE(player().loopingEffects().empty());
}

TEST_F(SoundTest, SetMusicIsNotRestartedButRestartPlaysItAgain) {
    audio()->setBgmChangeFilePath(kHome);
    audio()->playSetBgm();
    // Playing is skipped when the chosen track is the current one and is still running. Both
    // conditions matter: after stopBgm further down, the same track is played again.
    audio()->playSetBgm();
    EXPECT_EQ(count("playMusic"), 1u);
    audio()->restartSetBgm();
    EXPECT_EQ(count("playMusic"), 2u);
    audio()->stopBgm();
    EXPECT_TRUE(player().isMusicLoaded(kHome));  // stopping keeps the data
    audio()->playSetBgm();                       // same track, but no longer playing
    EXPECT_EQ(count("playMusic"), 3u);

    // The given text is placed between "sounds/" and ".mp3".
    audio()->setBgmChangeNo("web/bgm/top");
    EXPECT_EQ(audio()->bgmChangeFilePath(), "sounds/web/bgm/top.mp3");
    // With music switched off even an explicit restart must not reach the player, so the count
    // stays at 3.
    audio()->setPlayBgmSoundFlg(false);
    audio()->restartSetBgm();
    EXPECT_EQ(count("playMusic"), 3u);
}

TEST_F(SoundTest, VolumesAreClampedAndTheClampedValueIsStored) {
    struct Case {
        float given;
        float expected;
    };
    // NaN needs its own case because comparisons with it are false, so a clamp built from "less
    // than" and "greater than" would hand it through unchanged.
    const Case cases[] = {
        {0.5f, 0.5f}, {1.0f, 1.0f}, {5.0f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& c : cases) {
        // The second argument asks for the value to be stored as well, which is why the stored
        // volumes are compared with the clamped value too.
        audio()->setBgmVolume(c.given, true);
        audio()->setEffectVolume(c.given, true);
        EXPECT_EQ(audio()->getBgmVolume(), c.expected) << c.given;
        EXPECT_EQ(audio()->storedBgmVolume(), c.expected) << c.given;
        EXPECT_EQ(audio()->getEffectVolume(), c.expected) << c.given;
        EXPECT_EQ(audio()->storedEffectVolume(), c.expected) << c.given;
    }
}

TEST_F(SoundTest, ResumeRestoresTheStoredVolumesNotTheLastOnes) {
    audio()->setBgmVolume(0.8f, true);
    audio()->setEffectVolume(0.6f, true);
    audio()->setBgmChangeFilePath(kHome);
    audio()->playSetBgm();
    const unsigned loop = audio()->playEffect(kHit, true);
    // Changes the current volume alone; the stored one stays at 0.8. After resume, 0.8 proves that
    // the stored value was used and 0.1 that the last one was.
    audio()->setBgmVolume(0.1f, false);

    audio()->suspend();
    EXPECT_TRUE(player().isMusicPaused());
    EXPECT_EQ(player().musicVolume(), 0.0f);
    EXPECT_EQ(player().effectsVolume(), 0.0f);
    // Unlike the music, which is paused and goes on later, a looping effect is ended by suspend.
    EXPECT_FALSE(player().isEffectAlive(loop));

    audio()->resume();
    EXPECT_TRUE(player().isMusicPlaying());
    EXPECT_FLOAT_EQ(player().musicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(player().effectsVolume(), 0.6f);
}

TEST_F(SoundTest, PreloadPicksTheScreensOrTheBattlesEffectsFromTheSearchPaths) {
    // Here the packaged table is found, in contrast to the manager's init, which accepts tables
    // from the application data directory alone.
    env.writeAsset("sounds/mapping.plist", mappingPlist());
    audio()->initializeSound();
    EXPECT_TRUE(player().isEffectLoaded(kDec));
    EXPECT_FALSE(player().isEffectLoaded(kHit));
    // Neither preload call may take music: the home track is missing after the first, and the
    // battle track is not loaded as an effect by the second.
    EXPECT_FALSE(player().isMusicLoaded(kHome));
    audio()->initializePreAppSoundFiles();
    EXPECT_TRUE(player().isEffectLoaded(kHit));
    EXPECT_FALSE(player().isEffectLoaded(kBattle));
}

TEST_F(SoundTest, FadeStepsReachTheEngineOnlyOnTheMainThread) {
    // Replaces the wait between fade steps with nothing, so the worker threads finish without real
    // time passing.
    audio()->setFadePauseForTests([](double) {});
    audio()->setBgmFilePath(kHome);
    audio()->setBgmVolume(0.2f, true);
    // Setting the start volume may itself be journalled, so the journal is emptied to leave the
    // fade's own steps.
    engine::Journal::shared().clear();

    audio()->fadeOutBgm();
    ASSERT_TRUE(engine::Threads::waitForWorkers(5.0));
    EXPECT_EQ(count("setMusicVolume"), 0u);  // nothing touched from the fade threads
    // A single frame on the main thread delivers the steps that the workers have prepared, in
    // their order.
    frame(1.0f / 30);

    std::vector<std::string> volumes;
    for (const auto& e : engine::Journal::shared().find("audio", "setMusicVolume")) volumes.push_back(e.field("volume"));
    // Steps of 0.05 from 0.2 to 0 give five values with both ends included. The way back has five
    // more, so 0 appears twice in a row.
    const std::vector<std::string> expected = {"0.2", "0.15", "0.1", "0.05", "0",  // fade-out
                                               "0",   "0.05", "0.1", "0.15", "0.2"};  // fade-in from 0
    EXPECT_EQ(volumes, expected);
    EXPECT_EQ(player().currentMusic(), kHome);
    EXPECT_TRUE(player().isMusicPlaying());
    EXPECT_FLOAT_EQ(player().musicVolume(), 0.2f);
}

TEST_F(SoundTest, AFadeToTheVolumeItStartsFromDoesNothing) {
    audio()->setFadePauseForTests([](double) {});
    audio()->setBgmFilePath(kHome);
    audio()->setBgmVolume(0.0f, true);
    engine::Journal::shared().clear();
    audio()->fadeOutBgm();
    audio()->fadeInBgm(0.0f);
    EXPECT_EQ(engine::Threads::runningWorkers(), 0u);
    // A worker without pauses could be finished before the count above is read. Running a frame
    // and finding no audio call shows that no step was left waiting either.
    frame(1.0f / 30);
    EXPECT_TRUE(engine::Journal::shared().ofCategory("audio").empty());
}
