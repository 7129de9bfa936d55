#pragma once

#include <functional>
#include <string>

// The game's music and effects over the engine's audio player: enable flags, a next-music
// slot that avoids restarting the playing track, and stored volumes that survive a trip to
// the background. Main thread only, except the fades' own threads, which hand every
// volume step and the restart of the music to the main thread.
class VQAudioEngine {
public:
    static VQAudioEngine* sharedInstance();

    // --- Preloading
    static constexpr const char* kMappingTable = "sounds/mapping.plist";
    void initializeSound() { initializePreSoundFiles(); }
    // Preloads the effects of the table (found through the search paths) whose path
    // contains "web/se/", or "app/se/" for the battle.
    void initializePreSoundFiles();
    void initializePreAppSoundFiles();
    bool existsFile(const std::string& path) const;

    // --- Effects
    // Answers the engine's sound id, or kNoSound when effects are disabled.
    unsigned playEffect(const std::string& path, bool loop);
    unsigned playEffect(const std::string& path) { return playEffect(path, false); }
    void stopEffect();
    void stopEffectWithSoundId(unsigned id);
    void stopEffectWithSoundIdWithFadeout(unsigned id);  // stops at once, as the plain stop
    static constexpr unsigned kNoSound = 0xFFFFFFFFu;

    // --- Music
    void setBgmChangeFilePath(const std::string& path);
    // The next music becomes "sounds/<name>.mp3".
    void setBgmChangeNo(const std::string& name);
    void setBgmFilePath(const std::string& path);
    const std::string& bgmFilePath() const { return current_; }
    const std::string& bgmChangeFilePath() const { return next_; }
    bool isBgmPlaying() const { return musicPlaying_; }
    // Plays the next music unless it is empty or already the playing track.
    void playSetBgm();
    // Plays the next music even when it is the playing track.
    void restartSetBgm();
    void playBgm();
    void stopBgm();  // the data stays loaded

    // --- Volumes
    // Clamped to [0, 1] (so a percentage must be divided by 100 first); with store, the
    // clamped value is also the one resume() restores.
    void setBgmVolume(float volume, bool store);
    void setEffectVolume(float volume, bool store);
    float getBgmVolume() const;
    float getEffectVolume() const;
    float storedBgmVolume() const { return storedBgmVolume_; }
    float storedEffectVolume() const { return storedEffectVolume_; }
    void setPlayBgmSoundFlg(bool flag) { musicEnabled_ = flag; }
    void setPlayEffectSoundFlg(bool flag) { effectsEnabled_ = flag; }

    // --- Background and foreground
    // Pauses the music and stops every effect, both volumes 0; the stored volumes stay.
    void suspend();
    // Resumes the music and restores both stored volumes.
    void resume();

    // --- Fades, each on its own thread under the process-wide lock. A fade whose start
    // equals its target does nothing.
    // From the current music volume down to 0 in about 0.2 s, then a fade-in back to it.
    void fadeOutBgm();
    // Volume 0, the current music restarted looping, then up to the target in about 1 s.
    void fadeInBgm(float target);
    // Tests replace the pause between two steps (seconds).
    void setFadePauseForTests(std::function<void(double)> pause);

    void resetForTests();

private:
    VQAudioEngine();
    void preloadEffectsContaining(const char* part);

    std::string current_;
    std::string next_;
    bool musicEnabled_ = true;
    bool effectsEnabled_ = true;
    bool musicPlaying_ = false;
    float storedBgmVolume_ = 1.0f;
    float storedEffectVolume_ = 1.0f;
    std::function<void(double)> fadePause_;
};
