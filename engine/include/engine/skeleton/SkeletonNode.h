#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/node/RgbaNode.h"

namespace engine {

class SkeletonData;

// One animation on a track: current, or queued behind the current one.
struct SkeletonTrackEntry {
    std::string animation;
    bool loop = false;
    float duration = 0;  // seconds, from the skeleton data
    float time = 0;      // seconds played since it became current, in the node's scaled time
    float mix = 0;       // mix time from the entry before it
    float wait = 0;      // seconds still to wait, once current, before time starts to run
    float startAt = 0;   // queued: the previous entry's time at which this one becomes current
    bool completed = false;

    // A non-looping entry whose time has reached its duration.
    bool isComplete() const { return !loop && time >= duration; }
};

// A skeletal animation as a colour-and-opacity node: tracks of entries made from shared
// skeleton data. Headless it draws nothing; it keeps the track states the game polls.
// It advances in its own update (scheduled while on stage) by the scheduler's scaled dt
// times its own time scale. A finished non-looping entry stays current; a queued entry
// becomes current once the entry before it has played up to its start. The journal
// ("skeleton") records animation calls, mixes, time scales and clears.
class SkeletonNode : public RgbaNode {
public:
    enum class TrackEvent { START, COMPLETE, END };
    using Listener = std::function<void(SkeletonNode* node, int track, const SkeletonTrackEntry& entry, TrackEvent event)>;

    // Null without data. The data is retained.
    static SkeletonNode* create(SkeletonData* data);
    // Reads the atlas, then the skeleton at the scale; null when either is missing or unreadable.
    static SkeletonNode* create(const std::string& jsonPath, const std::string& atlasPath, float scale = 1.0f);
    bool initWithData(SkeletonData* data);

    // --- Queries
    SkeletonData* getData() const { return data_.get(); }
    // In data order.
    const std::vector<std::string>& animationNames() const;
    float getTimeScale() const { return timeScale_; }
    bool getDebugBones() const { return debugBones_; }
    float getMix(const std::string& from, const std::string& to) const;
    // The current entry of a track; null when the track is empty.
    const SkeletonTrackEntry* getCurrent(int track = 0) const;
    // The current entries, in track order.
    std::vector<const SkeletonTrackEntry*> trackStates() const;
    size_t queuedCount(int track = 0) const;

    // --- Commands
    // Replaces the track's entries; null (logged) for an animation the data lacks.
    // Valid until the entry leaves its track.
    const SkeletonTrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues behind the track's last entry. A positive delay starts it that many seconds
    // after that entry starts; 0 or less when it ends, minus the mix time, plus the delay.
    // On an empty track it becomes current at once and waits the delay. Null for an
    // unknown animation.
    const SkeletonTrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void setMix(const std::string& from, const std::string& to, float seconds);
    void clearTrack(int track = 0);
    void clearTracks();
    void setTimeScale(float scale);
    void setDebugBones(bool on) { debugBones_ = on; }
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // Test hook: the current entry plays to its end (its loop's end when looping) now.
    void markComplete(int track = 0);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

private:
    using Entry = std::unique_ptr<SkeletonTrackEntry>;
    struct Track {
        Entry current;
        std::deque<Entry> queue;
    };
    Entry makeEntry(const std::string& name, bool loop) const;
    void advance(int index, float delta);
    void notify(int track, const SkeletonTrackEntry& entry, TrackEvent event);

    RefPtr<SkeletonData> data_;
    std::map<int, Track> tracks_;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    float timeScale_ = 1;
    bool debugBones_ = false;
    Listener listener_;
};

}  // namespace engine
