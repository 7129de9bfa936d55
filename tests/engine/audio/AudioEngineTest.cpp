/*
 * Checks the shared AudioEngine through its queries and through the journal entries its calls
 * leave. The fixture writes three small sound files under the asset root; tests then play, pause,
 * stop and unload them by path. Effects are followed by the id that playEffect returns, music by
 * its current path. Several tests expect the first id to be 1, so they depend on the engine
 * starting fresh in each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Files.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AudioEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Files::shared().setAssetRoot(env.assetRoot());
        // The files hold just three letters, so the tests depend on a file being found, not on its
        // sound data.
        env.writeAsset("sounds/web/bgm/home.mp3", "ID3");
        env.writeAsset("sounds/web/se/dec.mp3", "ID3");
        env.writeAsset("sounds/app/se/hit.mp3", "ID3");
    }
    AudioEngine& audio = AudioEngine::shared();
};

}  // namespace

TEST_F(AudioEngineTest, MusicFollowsPlayPauseResumeAndStop) {
    audio.playMusic("sounds/web/bgm/home.mp3", true);
    EXPECT_EQ(audio.currentMusic(), "sounds/web/bgm/home.mp3");
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.isMusicLooping());

    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());

    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FALSE(audio.isMusicPaused());
    EXPECT_TRUE(audio.isMusicLoaded("sounds/web/bgm/home.mp3")) << "stopping keeps the data";
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying()) << "resume after stop does not restart";
    // Passing true also drops the loaded data, which the plain stop above kept.
    audio.stopMusic(true);
    EXPECT_FALSE(audio.isMusicLoaded("sounds/web/bgm/home.mp3"));
}

TEST_F(AudioEngineTest, EffectIdsCountUpFromOneAndOnlyLoopsStayAlive) {
    unsigned a = audio.playEffect("sounds/web/se/dec.mp3");
    unsigned b = audio.playEffect("sounds/app/se/hit.mp3", true);
    unsigned c = audio.playEffect("sounds/app/se/hit.mp3", true);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);
    // Id 1 was played without looping, so it is not listed although it used up a number.
    EXPECT_EQ(audio.loopingEffects(), (std::vector<unsigned>{2, 3}));

    audio.stopEffect(2);
    EXPECT_EQ(audio.loopingEffects(), (std::vector<unsigned>{3}));
    audio.stopAllEffects();
    EXPECT_TRUE(audio.loopingEffects().empty());
    EXPECT_EQ(audio.playEffect("sounds/web/se/dec.mp3"), 4u) << "ids are never reused";
}

TEST_F(AudioEngineTest, StoppingUnknownIdsIsHarmless) {
    unsigned live = audio.playEffect("sounds/app/se/hit.mp3", true);
    // The loop took id 1, so live + 1 is 2, an id not handed out yet. None of the four may disturb
    // the running loop.
    for (unsigned id : {0u, 0xFFFFFFFFu, 99u, live + 1}) audio.stopEffect(id);
    EXPECT_EQ(audio.loopingEffects(), (std::vector<unsigned>{live}));
    audio.stopEffect(live);
    audio.stopEffect(live);  // twice
    EXPECT_TRUE(audio.loopingEffects().empty());
    auto stops = Journal::shared().find("audio", "stopEffect");
    // Unknown ids are journaled too: four from the list plus two stops of the live one make six.
    // Index 1 is 0xFFFFFFFF, written unsigned, and index 4 is the first stop of the live loop, the
    // one that found it alive.
    ASSERT_EQ(stops.size(), 6u);
    EXPECT_EQ(stops[1].field("id"), "4294967295");
    EXPECT_EQ(stops[1].field("alive"), "false");
    EXPECT_EQ(stops[4].field("alive"), "true");
}

TEST_F(AudioEngineTest, MissingFileIsRecordedAsNotFoundAndStillAnswersAnId) {
    unsigned id = audio.playEffect("sounds/web/se/none.mp3", true);
    EXPECT_EQ(id, 1u);
    EXPECT_FALSE(audio.isEffectAlive(id)) << "nothing plays";
    audio.playMusic("sounds/web/bgm/none.mp3", true);
    // The requested path is remembered even though nothing plays, so currentMusic alone does not
    // tell whether there is sound; isMusicPlaying does.
    EXPECT_EQ(audio.currentMusic(), "sounds/web/bgm/none.mp3");
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.preloadEffect("sounds/web/se/none.mp3");
    EXPECT_FALSE(audio.isEffectLoaded("sounds/web/se/none.mp3"));

    auto played = Journal::shared().find("audio", "playEffect");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].field("found"), "false");
    EXPECT_EQ(played[0].field("id"), "1");
    EXPECT_EQ(Journal::shared().find("audio", "playMusic")[0].field("found"), "false");
}

TEST_F(AudioEngineTest, VolumesAreStoredExactlyAsGiven) {
    // Values below 0 and above 1 come back unchanged, so no clamping takes place. Doubling the
    // effects volume gives the two settings different values, which would show up a mix-up between
    // them.
    for (float v : {0.0f, 0.35f, 1.0f, 1.5f, -0.25f, 50.0f}) {
        audio.setMusicVolume(v);
        audio.setEffectsVolume(v * 2);
        EXPECT_EQ(audio.musicVolume(), v);
        EXPECT_EQ(audio.effectsVolume(), v * 2);
    }
    // Index 1 is the second value of the loop, 0.35, journaled without float noise.
    EXPECT_EQ(Journal::shared().find("audio", "setMusicVolume")[1].field("volume"), "0.35");
}

TEST_F(AudioEngineTest, PauseAllKeepsLoopsAliveAndUnloadStopsTheFilesEffects) {
    unsigned hit = audio.playEffect("sounds/app/se/hit.mp3", true);
    unsigned dec = audio.playEffect("sounds/web/se/dec.mp3", true);
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.areEffectsPaused());
    EXPECT_TRUE(audio.isEffectAlive(hit));
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.areEffectsPaused());

    // Unloading goes by file, not by id: the loop playing hit.mp3 ends and the one playing dec.mp3
    // goes on.
    audio.unloadEffect("sounds/app/se/hit.mp3");
    EXPECT_FALSE(audio.isEffectLoaded("sounds/app/se/hit.mp3"));
    EXPECT_EQ(audio.loopingEffects(), (std::vector<unsigned>{dec}));
}

TEST_F(AudioEngineTest, PathsResolveThroughTheSearchPaths) {
    env.writeWritable("AppData/sounds/web/se/new.mp3", "ID3");
    // One file exists only in the writable folder and the other only under the asset root, so both
    // load only if lookup tries the search path and still falls back to the packaged assets.
    Files::shared().setSearchPaths({env.writableRoot() + "AppData/"});
    audio.preloadEffect("sounds/web/se/new.mp3");     // only downloaded
    audio.preloadEffect("sounds/web/se/dec.mp3");     // only packaged
    EXPECT_TRUE(audio.isEffectLoaded("sounds/web/se/new.mp3"));
    EXPECT_TRUE(audio.isEffectLoaded("sounds/web/se/dec.mp3"));
}

TEST_F(AudioEngineTest, ResetRestoresTheInitialState) {
    audio.playMusic("sounds/web/bgm/home.mp3", true);
    audio.playEffect("sounds/app/se/hit.mp3", true);
    audio.setMusicVolume(0.2f);
    audio.resetForTests();
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_TRUE(audio.loopingEffects().empty());
    // The id counter restarts as well, so ids are unique only between two resets.
    EXPECT_EQ(audio.playEffect("sounds/app/se/hit.mp3"), 1u);
}
