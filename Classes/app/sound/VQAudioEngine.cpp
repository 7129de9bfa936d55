/*
 * Drives one looping music track and short effects through the engine's shared player. The path
 * setters only record: a path goes into the next-music slot, and a later play call copies it into
 * the current slot and starts it. Fades run on detached threads that sleep between volume steps
 * and post their player calls to the main thread, while one process-wide mutex keeps two fades
 * from mixing their steps. The stored volumes change only on request, so a mute or a temporary
 * volume can be undone from them.
 */
#include "app/sound/VQAudioEngine.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Plist.h"
#include "engine/platform/Threads.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/testing/EngineTestEnv.h"

namespace {

// Largest volume change of one step. It sets how many steps a fade has; the total time stays
// fixed, so a shorter distance means longer pauses.
const float kFadeStep = 0.05f;
const double kFadeOutSeconds = 0.2;
const double kFadeInSeconds = 1.0;

engine::AudioEngine& player() { return engine::AudioEngine::shared(); }

float clampedVolume(float volume) {
    // Every comparison with NaN is false, so the negated form catches it where volume <= 0 would
    // let it through.
    if (!(volume > 0.0f)) return 0.0f;  // NaN too
    return volume > 1.0f ? 1.0f : volume;
}

void realPause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The volumes a fade passes through after its start, the target last.
std::vector<float> fadeSteps(float start, float target) {
    std::vector<float> steps;
    const float distance = std::fabs(target - start);
    // The small subtraction keeps rounding noise just above a whole number from adding a step.
    // From 0 to 1 the count is 20: the loop adds 19 values, 0.05 to 0.95, and the exact target
    // follows.
    const int count = static_cast<int>(std::ceil(distance / kFadeStep - 1e-4f));
    const float step = target > start ? kFadeStep : -kFadeStep;
    for (int i = 1; i < count; ++i) steps.push_back(start + step * static_cast<float>(i));
    // Added even when the distance is 0, so the list is never empty and callers can divide by its
    // size.
    steps.push_back(target);
    return steps;
}

void postMusicVolume(float volume) {
    engine::postToMainThread([volume] { player().setMusicVolume(volume); });
}

void startFadeIn(const std::string& music, float target, const std::function<void(double)>& pause) {
    if (target <= 0.0f) return;  // from 0 to 0: nothing to fade
    // Captured by copy, because the thread outlives this call and the caller's strings.
    engine::Threads::startDetached([music, target, pause] {
        // Held through all the pauses, so another fade waits until this one has posted its last
        // step.
        std::lock_guard<std::mutex> lock(engine::Threads::processMutex());
        engine::postToMainThread([music] {
            // Muted before the track starts, otherwise its first moment would sound at the old
            // volume.
            player().setMusicVolume(0.0f);
            player().preloadMusic(music);
            player().playMusic(music, true);
        });
        const std::vector<float> steps = fadeSteps(0.0f, target);
        for (float v : steps) {
            // A target of 1 takes 20 pauses of 0.05 s, a target of 0.5 takes 10 pauses of 0.1 s.
            pause(kFadeInSeconds / static_cast<double>(steps.size()));
            postMusicVolume(v);
        }
    });
}

}  // namespace

VQAudioEngine* VQAudioEngine::sharedInstance() {
    static VQAudioEngine* instance = [] {
        auto* created = new VQAudioEngine();
        engine::registerTestReset("VQAudioEngine", [created] { created->resetForTests(); });
        return created;
    }();
    return instance;
}

VQAudioEngine::VQAudioEngine() : fadePause_(realPause) {}

void VQAudioEngine::resetForTests() {
    engine::Threads::waitForWorkers(5.0);  // no fade may outlive the test that started it
    current_.clear();
    next_.clear();
    musicEnabled_ = effectsEnabled_ = true;
    musicPlaying_ = false;
    storedBgmVolume_ = storedEffectVolume_ = 1.0f;
    fadePause_ = realPause;
}

void VQAudioEngine::preloadEffectsContaining(const char* part) {
    if (!engine::Files::shared().exists(kMappingTable)) return;
    engine::RefDict* table = engine::Plist::dictFromFile(kMappingTable);
    if (!table) return;
    for (const auto& entry : *table) {
        const auto* path = dynamic_cast<const engine::StringValue*>(entry.second);
        // Entries that are not strings are skipped.
        if (path && path->value().find(part) != std::string::npos) player().preloadEffect(path->value());
    }
}

void VQAudioEngine::initializePreSoundFiles() { preloadEffectsContaining("web/se/"); }

void VQAudioEngine::initializePreAppSoundFiles() { preloadEffectsContaining("app/se/"); }

bool VQAudioEngine::existsFile(const std::string& path) const { return engine::Files::shared().exists(path); }

unsigned VQAudioEngine::playEffect(const std::string& path, bool loop) {
    if (!effectsEnabled_) return kNoSound;
    player().preloadEffect(path);
    return player().playEffect(path, loop);
}

void VQAudioEngine::stopEffect() { player().stopAllEffects(); }

void VQAudioEngine::stopEffectWithSoundId(unsigned id) { player().stopEffect(id); }

void VQAudioEngine::stopEffectWithSoundIdWithFadeout(unsigned id) { player().stopEffect(id); }

void VQAudioEngine::setBgmChangeFilePath(const std::string& path) { next_ = path; }

void VQAudioEngine::setBgmChangeNo(const std::string& name) { next_ = "sounds/" + name + ".mp3"; }

void VQAudioEngine::setBgmFilePath(const std::string& path) { current_ = path; }

void VQAudioEngine::playSetBgm() {
    // After stopBgm the playing flag is false, so the same path starts again.
    if (next_.empty() || (next_ == current_ && musicPlaying_)) return;
    current_ = next_;
    playBgm();
}

void VQAudioEngine::restartSetBgm() {
    // Tested before the copy, so with music disabled the current path stays as it was.
    if (!musicEnabled_ || next_.empty()) return;
    current_ = next_;
    playBgm();
}

void VQAudioEngine::playBgm() {
    if (!musicEnabled_ || next_.empty()) return;
    player().preloadMusic(current_);
    player().playMusic(current_, true);
    musicPlaying_ = true;
}

void VQAudioEngine::stopBgm() {
    musicPlaying_ = false;
    player().stopMusic(false);
}

void VQAudioEngine::setBgmVolume(float volume, bool store) {
    const float v = clampedVolume(volume);
    player().setMusicVolume(v);
    if (store) storedBgmVolume_ = v;
}

void VQAudioEngine::setEffectVolume(float volume, bool store) {
    const float v = clampedVolume(volume);
    player().setEffectsVolume(v);
    if (store) storedEffectVolume_ = v;
}

float VQAudioEngine::getBgmVolume() const { return player().musicVolume(); }

float VQAudioEngine::getEffectVolume() const { return player().effectsVolume(); }

void VQAudioEngine::suspend() {
    player().pauseMusic();
    player().setMusicVolume(0.0f);
    player().stopAllEffects();
    player().setEffectsVolume(0.0f);
}

void VQAudioEngine::resume() {
    player().resumeMusic();
    // Restores the stored volume, not the last one heard: 0.3 set without store comes back as the
    // older stored value.
    player().setMusicVolume(storedBgmVolume_);
    player().setEffectsVolume(storedEffectVolume_);
}

void VQAudioEngine::fadeOutBgm() {
    const float start = getBgmVolume();
    if (start <= 0.0f) return;
    // Path, volume and pause function are read here on the calling thread, so the fade thread
    // touches no member.
    const std::string music = current_;
    auto pause = fadePause_;
    engine::Threads::startDetached([start, music, pause] {
        {
            std::lock_guard<std::mutex> lock(engine::Threads::processMutex());
            // A fade that held the lock before may have left another volume, so this one sets its
            // own start first.
            postMusicVolume(start);
            const std::vector<float> steps = fadeSteps(start, 0.0f);
            for (float v : steps) {
                pause(kFadeOutSeconds / static_cast<double>(steps.size()));
                postMusicVolume(v);
            }
        }
        // Outside the inner block, so the mutex is already released when the fade-in thread asks
        // for it.
        startFadeIn(music, start, pause);
    });
}

void VQAudioEngine::fadeInBgm(float target) { startFadeIn(current_, clampedVolume(target), fadePause_); }

void VQAudioEngine::setFadePauseForTests(std::function<void(double)> pause) {
    // An empty function brings back the real sleep, since calling it in a fade would throw.
    fadePause_ = pause ? std::move(pause) : std::function<void(double)>(realPause);
}
