#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class RefObject;

// The frame pass: actions first, then per-frame updates (priority below 0, then 0, then
// above 0, each group in scheduling order), then interval timers in scheduling order.
// Any RefObject may be a target; the scheduler retains a target while it has a schedule.
// Unscheduling takes effect at once (skipped for the rest of the pass); schedules made
// during a pass start on the next one.
class Scheduler {
public:
    static constexpr unsigned kForever = 0xFFFFFFFFu;
    using TimerFn = std::function<void(float dt)>;

    static Scheduler& shared();

    // Scaled dt = dt x time scale drives everything the pass runs. Recorded.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);

    // Calls target->update(dt) every pass. Scheduling an update twice keeps the first.
    void scheduleUpdate(RefObject* target, int priority, bool paused);
    void unscheduleUpdate(RefObject* target);
    bool hasUpdate(const RefObject* target) const;

    // A timer collects scaled dt and fires fn(collected) once that reaches the interval
    // (the delay, for the first firing), then starts again from 0. times = number of
    // firings. Scheduling an existing (target, key) again only updates its interval.
    void schedule(RefObject* target, const std::string& key, TimerFn fn, float interval,
                  unsigned times = kForever, float delay = 0, bool paused = false);
    void unschedule(RefObject* target, const std::string& key);
    bool isScheduled(const RefObject* target, const std::string& key) const;
    // Update and timers of the target.
    void unscheduleAll(RefObject* target);

    // Paused targets keep their schedules but are skipped. Scheduling sets the flag.
    void pauseTarget(RefObject* target);
    void resumeTarget(RefObject* target);
    bool isTargetPaused(const RefObject* target) const;

    // One pass with the already scaled dt; the director calls it once per frame.
    void tick(float dt);
    bool isTicking() const { return ticking_; }
    // Targets holding an update or a timer, each retained by the scheduler until unscheduled.
    size_t targetCount() const { return targets_.size(); }
    // Whether a pass is calling the target's update now: the scheduler holds the target
    // until the pass ends, so the update needs no reference of its own.
    static bool isUpdating(const RefObject* target) { return target && target == s_updating; }

    void resetForTests();

private:
    struct Target {
        bool paused = false;
        bool updating = false;  // it has a live update entry (a frame's icons ask on every frame)
        int uses = 0;           // live entries; the target is retained while > 0
    };
    struct UpdateEntry {
        RefObject* target;
        const Target* state;  // the target's entry in targets_, there while this entry lives
        int priority;
        bool dead;
    };
    struct Timer {
        RefObject* target;
        const Target* state;  // as for an update entry
        std::string key;
        TimerFn fn;
        float interval;
        float delay;
        float collected;
        unsigned remaining;
        bool delaying;
        bool dead;
    };

    Target* use(RefObject* target, bool paused);
    void unuse(RefObject* target);
    std::vector<UpdateEntry>& groupFor(int priority);
    UpdateEntry* findUpdate(const RefObject* target);
    Timer* findTimer(const RefObject* target, const std::string& key);
    const Timer* findTimer(const RefObject* target, const std::string& key) const;
    void runUpdates(std::vector<UpdateEntry>& group, size_t count, float dt);
    void runTimers(size_t count, float dt);
    void compact();

    static const RefObject* s_updating;  // the target whose update is running, or null

    float timeScale_ = 1.0f;
    bool ticking_ = false;
    bool anyDead_ = false;  // an entry or timer was marked dead since the last compaction
    std::vector<UpdateEntry> negative_, zero_, positive_;
    std::vector<Timer> timers_;
    // Entries scheduled during a pass, moved in when it ends.
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<Timer> pendingTimers_;
    std::unordered_map<const RefObject*, Target> targets_;
    std::vector<RefObject*> released_;  // released once the pass ends
};

}  // namespace engine
