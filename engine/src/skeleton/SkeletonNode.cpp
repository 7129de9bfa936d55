/*
 * Plays named animations on numbered tracks and tells a listener when entries start, complete and
 * end. Each track has one current entry and a queue; setAnimation() replaces both, addAnimation()
 * appends, and update() moves the tracks forward through advance() while the node is entered.
 * Names and durations come from the SkeletonData, which must be set before any entry can be made.
 * Listener calls come after the track state is settled, since a listener may change tracks or drop
 * the node.
 */
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/sched/Scheduler.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
const char* const kTag = "skeleton";

std::string text(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

// The time at which an entry ends: its duration, or the end of the loop it is in.
float endOf(const SkeletonTrackEntry& entry) {
    // A loop ends at the next whole multiple of its duration: at time 2.5 with duration 1 the
    // answer is 3. Exactly on a boundary it is the following one, so time 3 gives 4. The duration
    // test also keeps the division from dividing by zero.
    if (!entry.loop || entry.duration <= 0) return entry.duration;
    return entry.duration * (1 + std::floor(entry.time / entry.duration));
}
}  // namespace

SkeletonNode* SkeletonNode::create(SkeletonData* data) {
    auto* node = new SkeletonNode();
    if (!node->initWithData(data)) {
        node->release();
        return nullptr;
    }
    return autoreleased(node);
}

SkeletonNode* SkeletonNode::create(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    SkeletonAtlas* atlas = SkeletonAtlas::load(atlasPath);
    if (!atlas) return nullptr;
    // The atlas goes in with the data, which retains it, so the node itself needs to keep only the
    // data.
    SkeletonData* data = SkeletonData::load(jsonPath, atlas, scale);
    return data ? create(data) : nullptr;
}

bool SkeletonNode::initWithData(SkeletonData* data) {
    // Null data is refused here because the other methods use data_ without checking it.
    if (!data || !RgbaNode::init()) return false;
    data_ = data;
    return true;
}

const std::vector<std::string>& SkeletonNode::animationNames() const { return data_->animationNames(); }

// Mixes are directional: a value set for walk to run says nothing about run to walk, which answers
// 0 until it is set too.
float SkeletonNode::getMix(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? 0.0f : it->second;
}

// The entry stays owned by its track, so the pointer is good only until that entry is replaced,
// cleared or played out by a queued one.
const SkeletonTrackEntry* SkeletonNode::getCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.current.get();
}

// The states come in rising track order, because tracks_ is an ordered map.
std::vector<const SkeletonTrackEntry*> SkeletonNode::trackStates() const {
    std::vector<const SkeletonTrackEntry*> states;
    for (const auto& t : tracks_)
        if (t.second.current) states.push_back(t.second.current.get());
    return states;
}

size_t SkeletonNode::queuedCount(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0 : it->second.queue.size();
}

SkeletonNode::Entry SkeletonNode::makeEntry(const std::string& name, bool loop) const {
    if (!data_->hasAnimation(name)) {
        Log::error(Log::engineTag(), "skeleton " + data_->path() + " has no animation \"" + name + "\"");
        return nullptr;
    }
    auto entry = std::make_unique<SkeletonTrackEntry>();
    entry->animation = name;
    entry->loop = loop;
    entry->duration = data_->duration(name);
    return entry;
}

const SkeletonTrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    if (Journal::shared().enabled())
        Journal::shared().record(kTag, "setAnimation",
                                 {{"track", std::to_string(track)}, {"name", name}, {"loop", loop ? "1" : "0"}});
    // The entry is made before the track is touched, so an unknown name leaves the current
    // animation and its queue as they were.
    Entry entry = makeEntry(name, loop);
    if (!entry) return nullptr;
    // Holds the node through both notifications, since the END listener could drop the last other
    // reference to it before START is told.
    RetainGuard self(this);
    Track& t = tracks_[track];
    Entry old = std::move(t.current);
    t.queue.clear();
    if (old) entry->mix = getMix(old->animation, name);
    t.current = std::move(entry);
    // The listener gets a copy, because the END call below may already replace or clear the entry
    // now on the track.
    SkeletonTrackEntry started = *t.current;
    const SkeletonTrackEntry* answer = t.current.get();
    if (old) notify(track, *old, TrackEvent::END);
    notify(track, started, TrackEvent::START);
    return answer;
}

const SkeletonTrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (Journal::shared().enabled())
        Journal::shared().record(kTag, "addAnimation",
                                 {{"track", std::to_string(track)}, {"name", name}, {"loop", loop ? "1" : "0"},
                                  {"delay", text(delay)}});
    Entry entry = makeEntry(name, loop);
    if (!entry) return nullptr;
    Track& t = tracks_[track];
    if (!t.current) {
        // With nothing playing there is no earlier entry to time against, so the delay becomes a
        // plain countdown and a negative one counts as 0. START is told at once, even while the
        // countdown runs.
        entry->wait = std::max(delay, 0.0f);
        t.current = std::move(entry);
        SkeletonTrackEntry started = *t.current;
        const SkeletonTrackEntry* answer = t.current.get();
        RetainGuard self(this);
        notify(track, started, TrackEvent::START);
        return answer;
    }
    // The new entry is timed against the one it will follow, which is the last queued entry or,
    // with an empty queue, the current one.
    const SkeletonTrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
    entry->mix = getMix(last.animation, name);
    // startAt is measured on the clock of the entry before it. A positive delay is used as it is;
    // otherwise the start is that entry's end, less the mix, plus the delay. With an end of 3, a
    // mix of 0.2 and a delay of 0 it starts at 2.8.
    entry->startAt = delay > 0 ? delay : std::max(0.0f, endOf(last) - entry->mix + delay);
    t.queue.push_back(std::move(entry));
    return t.queue.back().get();
}

void SkeletonNode::setMix(const std::string& from, const std::string& to, float seconds) {
    if (Journal::shared().enabled())
        Journal::shared().record(kTag, "mix", {{"from", from}, {"to", to}, {"seconds", text(seconds)}});
    mixes_[{from, to}] = seconds;
}

void SkeletonNode::clearTrack(int track) {
    if (Journal::shared().enabled()) Journal::shared().record(kTag, "clearTrack", {{"track", std::to_string(track)}});
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    // The entry is moved out and the track erased before END is told, so the listener finds the
    // track empty and may start a new animation on it.
    Entry old = std::move(it->second.current);
    tracks_.erase(it);
    RetainGuard self(this);
    if (old) notify(track, *old, TrackEvent::END);
}

void SkeletonNode::clearTracks() {
    Journal::shared().record(kTag, "clearTracks");
    // Swapping the map out first lets listeners add tracks during the loop without disturbing the
    // iteration, and those new tracks survive the clear.
    std::map<int, Track> old;
    old.swap(tracks_);
    RetainGuard self(this);
    for (auto& t : old)
        if (t.second.current) notify(t.first, *t.second.current, TrackEvent::END);
}

void SkeletonNode::setTimeScale(float scale) {
    if (Journal::shared().enabled()) Journal::shared().record(kTag, "timeScale", {{"value", text(scale)}});
    // The scale also applies to waits, because update() multiplies the step before advance()
    // counts a wait down.
    timeScale_ = scale;
}

// Jumps the current entry to its end and tells COMPLETE. A loop goes to the end of its present
// round, so each call finishes one more, while a non-looping entry completes only once. Queued
// entries are not started here; advance() does that on a later update.
void SkeletonNode::markComplete(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second.current) return;
    SkeletonTrackEntry& entry = *it->second.current;
    entry.wait = 0;
    const float end = entry.loop && entry.duration > 0 ? endOf(entry) : entry.duration;
    entry.time = std::max(entry.time, end);
    RetainGuard self(this);
    SkeletonTrackEntry copy = entry;
    if (!entry.loop) {
        if (entry.completed) return;
        entry.completed = true;
    }
    notify(track, copy, TrackEvent::COMPLETE);
}

void SkeletonNode::update(float dt) {
    // A listener may remove this node; the scheduler's pass already holds it.
    RetainGuard self(Scheduler::isUpdating(this) ? nullptr : this);
    const float delta = dt * timeScale_;
    // The tracks as they are now (a listener may set or clear some); most nodes have one or
    // two, kept on the stack rather than in an array allocated on every frame.
    constexpr size_t kFew = 8;
    int few[kFew];
    std::vector<int> many;
    int* indexes = few;
    if (tracks_.size() > kFew) {
        many.resize(tracks_.size());
        indexes = many.data();
    }
    size_t count = 0;
    // Only the track numbers are saved, and advance() looks each one up again, so a track cleared
    // by a listener earlier in this pass is skipped.
    for (const auto& t : tracks_) indexes[count++] = t.first;
    for (size_t i = 0; i < count; ++i) advance(indexes[i], delta);
}

// Events are told after the track is consistent again, each with a copy of the entry,
// so a listener may set or clear animations.
void SkeletonNode::advance(int index, float delta) {
    auto it = tracks_.find(index);
    if (it == tracks_.end() || !it->second.current) return;
    Track& t = it->second;
    SkeletonTrackEntry* current = t.current.get();
    if (current->wait > 0) {
        current->wait -= delta;
        if (current->wait > 0) return;
        // The time left after the wait goes to the animation: a wait of 0.5 and a step of 0.7
        // leave 0.2 to play.
        delta = -current->wait;
        current->wait = 0;
    }
    std::vector<std::pair<SkeletonTrackEntry, TrackEvent>> events;
    float before = current->time;
    current->time += delta;
    // Queues COMPLETE when a non-looping entry first reaches its duration or a loop crosses a
    // multiple of it. Several rounds in one step give one event: from 0.5 to 3.2 with duration 1,
    // the floor rises from 0 to 3 and COMPLETE is queued once.
    auto completion = [&](SkeletonTrackEntry& entry, float from) {
        if (!entry.loop) {
            if (!entry.completed && entry.time >= entry.duration) {
                entry.completed = true;
                events.emplace_back(entry, TrackEvent::COMPLETE);
            }
        } else if (entry.duration > 0 && std::floor(entry.time / entry.duration) > std::floor(from / entry.duration)) {
            events.emplace_back(entry, TrackEvent::COMPLETE);
        }
    };
    completion(*current, before);
    // A loop rather than a single test, because one long step can run through several short queued
    // entries.
    while (!t.queue.empty() && current->time >= t.queue.front()->startAt) {
        // The overshoot carries into the next entry so no time is lost: at time 3.0 with startAt
        // 2.8, the next entry begins at 0.2. It must be taken before the current entry is
        // replaced, since the move destroys that entry.
        const float leftover = current->time - t.queue.front()->startAt;
        events.emplace_back(*current, TrackEvent::END);
        t.current = std::move(t.queue.front());
        t.queue.pop_front();
        current = t.current.get();
        events.emplace_back(*current, TrackEvent::START);
        current->time = leftover;
        completion(*current, 0);
    }
    // A listener may erase the track, so from the first call on only index and the copied entries
    // are used, not t or current.
    for (const auto& e : events) notify(index, e.first, e.second);
}

void SkeletonNode::notify(int track, const SkeletonTrackEntry& entry, TrackEvent event) {
    if (!listener_) return;
    // Calls a copy so that a listener which replaces or removes itself does not destroy the
    // function while it runs.
    Listener listener = listener_;
    listener(this, track, entry, event);
}

void SkeletonNode::onEnter() {
    RgbaNode::onEnter();
    scheduleUpdate();
}

void SkeletonNode::onExit() {
    unscheduleUpdate();
    RgbaNode::onExit();
}

}  // namespace engine
