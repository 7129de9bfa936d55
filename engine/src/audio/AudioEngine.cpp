/*
 * Keeps the state of audio playback as plain data: the current music and its state, the volumes,
 * the lists of loaded paths and the looping effects that are still live. Each play, stop or volume
 * call changes that state first and then writes a journal record if the journal is enabled. Play
 * and preload calls go through resolve() to learn whether the file exists, and a missing file is
 * still journaled, with found=false. The shared instance registers a reset that puts everything
 * back to its initial values.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/Files.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
const char* kCategory = "audio";

std::string flag(bool value) { return value ? "true" : "false"; }

// "%g" drops trailing zeros, so 0.5 is journaled as "0.5" and 1.0 as "1".
std::string volumeText(float volume) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%g", static_cast<double>(volume));
    return buf;
}

// Keeps a path at most once in the list, so playing a file that was preloaded adds no second
// entry.
void addOnce(std::vector<std::string>& list, const std::string& path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

void removeAll(std::vector<std::string>& list, const std::string& path) {
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
}

bool contains(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}
}  // namespace

AudioEngine& AudioEngine::shared() {
    // The lambda runs on the first call only, so the reset is registered once. The object is never
    // deleted and therefore stays usable while other statics are destroyed at exit.
    static AudioEngine* engine = [] {
        auto* e = new AudioEngine();
        registerTestReset("AudioEngine", [] { AudioEngine::shared().resetForTests(); });
        return e;
    }();
    return *engine;
}

// Gives the full path of an existing regular file. An empty path, one that does not resolve to an
// absolute path, or a missing file gives an empty string, which callers here read as "not found".
std::string AudioEngine::resolve(const std::string& path) const {
    if (path.empty()) return {};
    std::string full = Files::shared().resolve(path);
    if (!Files::isAbsolutePath(full) || !Files::shared().isRegularFileAt(full)) return {};
    return full;
}

std::vector<unsigned> AudioEngine::loopingEffects() const {
    std::vector<unsigned> ids;
    for (const auto& e : looping_) ids.push_back(e.id);
    return ids;
}

// Only looping effects are tracked, so the id of a one-shot effect reports false even straight
// after playEffect() returned it.
bool AudioEngine::isEffectAlive(unsigned id) const {
    return std::any_of(looping_.begin(), looping_.end(), [id](const LiveEffect& e) { return e.id == id; });
}

bool AudioEngine::isEffectLoaded(const std::string& path) const { return contains(loadedEffects_, path); }

bool AudioEngine::isMusicLoaded(const std::string& path) const { return contains(loadedMusic_, path); }

void AudioEngine::preloadMusic(const std::string& path) {
    bool found = !resolve(path).empty();
    if (found) addOnce(loadedMusic_, path);
    if (Journal::shared().enabled())
        Journal::shared().record(kCategory, "preloadMusic", {{"path", path}, {"found", flag(found)}});
}

void AudioEngine::playMusic(const std::string& path, bool loop) {
    bool found = !resolve(path).empty();
    // The path and loop flag are stored even for a missing file. The state then becomes Stopped,
    // so a failed play also ends the music that was playing before.
    music_ = path;
    musicLoop_ = loop;
    musicState_ = found ? MusicState::Playing : MusicState::Stopped;
    if (found) addOnce(loadedMusic_, path);
    if (Journal::shared().enabled())
        Journal::shared().record(kCategory, "playMusic",
                                 {{"path", path}, {"loop", flag(loop)}, {"found", flag(found)}});
}

void AudioEngine::stopMusic(bool release) {
    musicState_ = MusicState::Stopped;
    // music_ keeps its path after a stop, so a later stopMusic(true) can still take it off the
    // loaded list.
    if (release) removeAll(loadedMusic_, music_);
    if (Journal::shared().enabled())
        Journal::shared().record(kCategory, "stopMusic", {{"path", music_}, {"release", flag(release)}});
}

void AudioEngine::pauseMusic() {
    // Only playing music can be paused. Stopped music stays stopped, and since resumeMusic() acts
    // on Paused alone, a pause and resume cannot start it.
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
    if (Journal::shared().enabled()) Journal::shared().record(kCategory, "pauseMusic", {{"path", music_}});
}

void AudioEngine::resumeMusic() {
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
    if (Journal::shared().enabled()) Journal::shared().record(kCategory, "resumeMusic", {{"path", music_}});
}

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (Journal::shared().enabled())
        Journal::shared().record(kCategory, "setMusicVolume", {{"volume", volumeText(volume)}});
}

void AudioEngine::preloadEffect(const std::string& path) {
    bool found = !resolve(path).empty();
    if (found) addOnce(loadedEffects_, path);
    if (Journal::shared().enabled())
        Journal::shared().record(kCategory, "preloadEffect", {{"path", path}, {"found", flag(found)}});
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    bool found = !resolve(path).empty();
    // An id is used up even when the file is missing, so ids do not repeat between resets: a
    // failed play between ids 4 and 6 still returns 5.
    unsigned id = nextEffectId_++;
    if (found) {
        addOnce(loadedEffects_, path);
        // One-shot effects get no live entry, since nothing here would tell when they end.
        if (loop) looping_.push_back({id, path});
    }
    if (Journal::shared().enabled())
        Journal::shared().record(kCategory, "playEffect",
            {{"path", path}, {"loop", flag(loop)}, {"id", std::to_string(id)}, {"found", flag(found)}});
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = std::find_if(looping_.begin(), looping_.end(), [id](const LiveEffect& e) { return e.id == id; });
    // An id that is unknown, already stopped or from a one-shot effect is no error: nothing is
    // erased and the record says alive=false.
    bool alive = it != looping_.end();
    if (alive) looping_.erase(it);
    if (Journal::shared().enabled())
        Journal::shared().record(kCategory, "stopEffect", {{"id", std::to_string(id)}, {"alive", flag(alive)}});
}

void AudioEngine::stopAllEffects() {
    looping_.clear();
    // The pause flag is cleared with the effects, so it does not outlast them.
    effectsPaused_ = false;
    if (Journal::shared().enabled()) Journal::shared().record(kCategory, "stopAllEffects");
}

void AudioEngine::pauseAllEffects() {
    // Paused loops stay in looping_ and still count as alive.
    effectsPaused_ = true;
    if (Journal::shared().enabled()) Journal::shared().record(kCategory, "pauseAllEffects");
}

void AudioEngine::resumeAllEffects() {
    effectsPaused_ = false;
    if (Journal::shared().enabled()) Journal::shared().record(kCategory, "resumeAllEffects");
}

void AudioEngine::unloadEffect(const std::string& path) {
    removeAll(loadedEffects_, path);
    // Loops of the unloaded file end too, so no live effect names a path that has just left the
    // loaded list.
    looping_.erase(std::remove_if(looping_.begin(), looping_.end(), [&](const LiveEffect& e) { return e.path == path; }),
                   looping_.end());
    if (Journal::shared().enabled()) Journal::shared().record(kCategory, "unloadEffect", {{"path", path}});
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (Journal::shared().enabled())
        Journal::shared().record(kCategory, "setEffectsVolume", {{"volume", volumeText(volume)}});
}

// Assigning a new object resets all state at once, effect ids included, so a field added later
// needs no line here.
void AudioEngine::resetForTests() { *this = AudioEngine(); }

}  // namespace engine
