#pragma once

#include <string>
#include <vector>

namespace engine {

// The simple audio player: one music track and any number of effects. Headless, it
// keeps the state a device player would have and records every call in the journal
// (category "audio"). Paths are resolved through the file search; a missing file is
// recorded as not found and plays nothing.
class AudioEngine {
public:
    static AudioEngine& shared();

    // Music state.
    // The path last asked to play, also when it was missing; empty before any.
    const std::string& currentMusic() const { return music_; }
    bool isMusicPlaying() const { return musicState_ == MusicState::Playing; }
    bool isMusicPaused() const { return musicState_ == MusicState::Paused; }
    bool isMusicLooping() const { return musicLoop_; }
    float musicVolume() const { return musicVolume_; }

    // Effects state.
    float effectsVolume() const { return effectsVolume_; }
    // Ids of looping effects still alive (playing or paused), oldest first. One-shot
    // effects end at once headless and never show here; unloading a file stops its effects.
    std::vector<unsigned> loopingEffects() const;
    bool isEffectAlive(unsigned id) const;
    bool areEffectsPaused() const { return effectsPaused_; }
    bool isEffectLoaded(const std::string& path) const;
    bool isMusicLoaded(const std::string& path) const;

    // Music.
    void preloadMusic(const std::string& path);
    void playMusic(const std::string& path, bool loop);
    // The data stays loaded unless release is set.
    void stopMusic(bool release = false);
    void pauseMusic();
    void resumeMusic();
    // Stored exactly as given; callers clamp.
    void setMusicVolume(float volume);

    // Effects.
    void preloadEffect(const std::string& path);
    // Answers the new effect's id, counting up from 1, also for a missing file.
    unsigned playEffect(const std::string& path, bool loop = false);
    // Unknown ids (0 and 0xFFFFFFFF among them) are ignored.
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void unloadEffect(const std::string& path);
    void setEffectsVolume(float volume);

    void resetForTests();

private:
    AudioEngine() = default;
    enum class MusicState { Stopped, Playing, Paused };
    // The full path, or empty when no such file exists.
    std::string resolve(const std::string& path) const;

    std::string music_;
    MusicState musicState_ = MusicState::Stopped;
    bool musicLoop_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool effectsPaused_ = false;
    unsigned nextEffectId_ = 1;
    struct LiveEffect {
        unsigned id;
        std::string path;
    };
    std::vector<LiveEffect> looping_;
    std::vector<std::string> loadedMusic_;
    std::vector<std::string> loadedEffects_;
};

}  // namespace engine
