#pragma once

#include <string>
#include <vector>

namespace engine {
class RefDict;
}

// A sound request by path.
struct AUDIO_DATA {
    float delay = 0;     // seconds before it starts
    std::string file;
    bool loop = false;
    float duration = 0;  // seconds it lasts once started; 0 or less: the queue never stops it
};

// A sound request by number of the mapping table.
struct AUDIO_MAPPING_DATA {
    float delay = 0;
    int mappingNo = 0;
    bool loop = false;
    float duration = 0;
};

// One queued request.
struct AUDIO_DATA_PRIVATE {
    float delay = 0;
    std::string file;
    bool loop = false;
    float duration = 0;
    int kind = 0;         // KIND_BGM or KIND_EFFECT
    float elapsed = 0;    // seconds of update time since queued
    bool fresh = true;    // the first update after queuing adds no time
    bool started = false;
    unsigned soundId = 0; // set when a looping effect starts
};

// Timed sound requests over VQAudioEngine, addressed by path or by number. The tables
// "sounds/mapping.plist" (number to path) and "sounds/mapping_url.plist" (URI to number)
// are read only from the app data directory, so they exist once the assets are downloaded.
// The queue moves only when update() is called.
class AudioManager {
public:
    static constexpr int KIND_BGM = 1;
    static constexpr int KIND_EFFECT = 2;
    static constexpr const char* kMappingFile = "sounds/mapping.plist";
    static constexpr const char* kUriFile = "sounds/mapping_url.plist";

    static AudioManager* sharedManager();

    // Destroy(), then loads the tables present in the app data directory.
    void init();
    // Forgets both tables, stops the looping effects and empties the queue.
    void Destroy();

    // --- Queries
    // "" without a table or for an unknown number.
    std::string getFilenameWithMappingNo(int number) const;
    // The path of the number the URI table gives; "" without a table or for an unknown URI.
    std::string getFilenameWithUri(const std::string& uri) const;
    // The request by path; without a mapping table every field is zero and the file empty.
    AUDIO_DATA makeAudioDataWithMapping(const AUDIO_MAPPING_DATA& mapping) const;
    const std::vector<AUDIO_DATA_PRIVATE>& queue() const { return queue_; }
    const std::vector<unsigned>& loopingEffectIds() const { return loopIds_; }
    bool hasMappingTable() const { return mapping_ != nullptr; }
    bool hasUriTable() const { return uris_ != nullptr; }

    // --- Requests
    void pushBgmWithAudioData(const AUDIO_DATA& data);     // always looping
    void pushEffectWithAudioData(const AUDIO_DATA& data);  // a duration above 0 makes it loop
    void pushWithAudioData(const AUDIO_DATA& data) { pushEffectWithAudioData(data); }
    // Paths with "/se/" queue as effects, any other as music; then update(0), so a
    // request without delay starts now.
    void pushWithAudioMappingData(const AUDIO_MAPPING_DATA& mapping);
    // Advances every queued request by dt seconds.
    void update(float dt);

    // --- Stopping
    void stopBgm();
    // Every effect; queued requests stay and may still start.
    void stopEffect();
    void stopAll();
    void stopLoopEffect();

    void resetForTests();

private:
    AudioManager() = default;
    void push(const AUDIO_DATA& data, int kind, bool loop);
    void forgetLoopId(unsigned id);

    std::vector<AUDIO_DATA_PRIVATE> queue_;
    std::vector<unsigned> loopIds_;
    engine::RefDict* mapping_ = nullptr;  // retained; number text to path
    engine::RefDict* uris_ = nullptr;     // retained; URI to number text
};
