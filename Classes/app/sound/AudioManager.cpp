/*
 * Plays sounds after a delay and drives VQAudioEngine from one queue. The push methods append
 * entries, and update, called with the time passed, starts each one when its delay is over; an
 * entry with a duration stays queued until that has passed too. Two tables from the app's data
 * folder lead from a URI to a number and from a number to a file name. The ids of looping effects
 * are kept apart from the queue, so they can be stopped after their entries are gone.
 */
#include "app/sound/AudioManager.h"

#include <algorithm>

#include "app/data/NumberText.h"
#include "app/sound/VQAudioEngine.h"
#include "app/data/VQFileUtils.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/platform/Plist.h"
#include "engine/testing/EngineTestEnv.h"

namespace {

VQAudioEngine* audio() { return VQAudioEngine::sharedInstance(); }

engine::RefDict* tableInAppData(const char* name) {
    const std::string path = VQFileUtils::writablePathForApp() + name;
    // Without the file there is no table, and lookups in it give empty names.
    if (!engine::Files::shared().exists(path)) return nullptr;
    return engine::Plist::dictFromFile(path);
}

std::string textOf(const engine::RefDict* table, const std::string& key) {
    if (!table) return std::string();
    const auto* value = table->getAs<engine::StringValue>(key);
    return value ? value->value() : std::string();
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

AudioManager* AudioManager::sharedManager() {
    static AudioManager* manager = [] {
        auto* created = new AudioManager();
        engine::registerTestReset("AudioManager", [created] { created->resetForTests(); });
        created->init();
        return created;
    }();
    return manager;
}

// Unlike Destroy, this makes no call to the audio engine: the loop ids are only forgotten. The
// tables stay unloaded until init() runs.
void AudioManager::resetForTests() {
    engine::safeRelease(mapping_);
    engine::safeRelease(uris_);
    queue_.clear();
    loopIds_.clear();
}

void AudioManager::init() {
    // Lets init() run again to reload the tables; looping effects stop and queued sounds are
    // dropped.
    Destroy();
    engine::assignRetained(mapping_, tableInAppData(kMappingFile));
    engine::assignRetained(uris_, tableInAppData(kUriFile));
}

void AudioManager::Destroy() {
    engine::safeRelease(mapping_);
    engine::safeRelease(uris_);
    stopLoopEffect();
    queue_.clear();
}

std::string AudioManager::getFilenameWithMappingNo(int number) const {
    return textOf(mapping_, std::to_string(number));
}

std::string AudioManager::getFilenameWithUri(const std::string& uri) const {
    if (!uris_ || !uris_->has(uri)) return std::string();
    // The URI table holds a number as text, which becomes the key into the mapping table.
    return getFilenameWithMappingNo(NumberText::leadingInt(textOf(uris_, uri)));
}

AUDIO_DATA AudioManager::makeAudioDataWithMapping(const AUDIO_MAPPING_DATA& mapping) const {
    AUDIO_DATA data;
    if (!mapping_) return data;
    data.delay = mapping.delay;
    data.loop = mapping.loop;
    data.duration = mapping.duration;
    data.file = getFilenameWithMappingNo(mapping.mappingNo);
    if (contains(data.file, "/bgm/")) data.loop = true;
    return data;
}

void AudioManager::push(const AUDIO_DATA& data, int kind, bool loop) {
    AUDIO_DATA_PRIVATE entry;
    entry.delay = data.delay;
    entry.file = data.file;
    entry.loop = loop;
    entry.duration = data.duration;
    entry.kind = kind;
    queue_.push_back(entry);
}

void AudioManager::pushBgmWithAudioData(const AUDIO_DATA& data) { push(data, KIND_BGM, true); }

void AudioManager::pushEffectWithAudioData(const AUDIO_DATA& data) {
    // update can stop an effect only by its id, and it keeps the id only for looping entries, so a
    // duration forces the loop.
    push(data, KIND_EFFECT, data.loop || data.duration > 0);
}

void AudioManager::pushWithAudioMappingData(const AUDIO_MAPPING_DATA& mapping) {
    const AUDIO_DATA data = makeAudioDataWithMapping(mapping);
    if (contains(data.file, "/se/"))
        pushEffectWithAudioData(data);
    else
        pushBgmWithAudioData(data);
    // Starts an entry without delay at once; the 0 adds no time to the others.
    update(0);
}

void AudioManager::update(float dt) {
    for (size_t i = 0; i < queue_.size();) {
        AUDIO_DATA_PRIVATE& entry = queue_[i];
        float t = entry.elapsed;
        // The first pass does not count dt, since that time may lie before the push. With a delay
        // of 0.5 and steps of 0.2, t runs 0, 0.2, 0.4, 0.6, and the sound starts on the fourth
        // pass.
        if (entry.fresh)
            entry.fresh = false;
        else
            t += dt;

        if (!entry.started && entry.delay - t <= 0) {
            if (entry.kind == KIND_BGM) {
                audio()->setBgmChangeFilePath(entry.file);
                audio()->playSetBgm();
            } else {
                const unsigned id = audio()->playEffect(entry.file, entry.loop);
                if (entry.loop) {
                    entry.soundId = id;
                    loopIds_.push_back(id);
                }
            }
            entry.started = true;
            if (entry.duration <= 0) {
                // The erase invalidates entry and moves the next one to index i, so the loop goes
                // on without touching either.
                queue_.erase(queue_.begin() + static_cast<long>(i));
                continue;
            }
        }
        // Measured from the push: delay 1 and duration 2 end at t = 3.
        if (entry.started && entry.delay + entry.duration - t <= 0) {
            audio()->stopEffectWithSoundId(entry.soundId);
            forgetLoopId(entry.soundId);
            queue_.erase(queue_.begin() + static_cast<long>(i));
            continue;
        }
        entry.elapsed = t;
        ++i;
    }
}

void AudioManager::forgetLoopId(unsigned id) {
    auto it = std::find(loopIds_.begin(), loopIds_.end(), id);
    // The id may be gone already, as stopEffect and stopLoopEffect clear the list but leave the
    // queue.
    if (it != loopIds_.end()) loopIds_.erase(it);
}

void AudioManager::stopBgm() { audio()->stopBgm(); }

void AudioManager::stopEffect() {
    audio()->stopEffect();
    loopIds_.clear();
}

// The queue is kept, so entries still waiting for their delay start later.
void AudioManager::stopAll() {
    stopBgm();
    stopEffect();
}

void AudioManager::stopLoopEffect() {
    for (unsigned id : loopIds_) audio()->stopEffectWithSoundId(id);
    loopIds_.clear();
}
