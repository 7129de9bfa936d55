/*
 * Plays the named timelines of a scene document for one root node: time adds up frame by frame,
 * due sounds and callbacks fire, and at the end the next timeline starts and the delegate is told.
 * Time comes from a timer on the root; while the root is off stage without that timer, the
 * player's own scheduler update waits for it. The root holds the player through a TimelineLink,
 * while the player's pointer back is bare and is cleared by rootGone(). Each start, stop or end
 * raises generation_, so code that has just run a callback can tell that its run is over.
 */
#include "engine/scenefile/TimelinePlayer.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Guard.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/TimelineDelegate.h"
#include "engine/scenefile/TimelineNotFound.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
// The root's own timer: it pauses off stage and with the root, and the root's cleanup removes it.
const char* const kClockKey = "\x01timeline-clock";
}  // namespace

// Kept in a slot of the root apart from its user object: the root's one reference to its
// player, and how the player learns that the root is gone.
class TimelineLink : public RefObject {
public:
    explicit TimelineLink(TimelinePlayer* player) : player_(player) { player_->retain(); }
    // rootGone() has to come before release(), which may destroy the player.
    ~TimelineLink() override {
        player_->rootGone();
        player_->release();
    }
    TimelinePlayer* player() const { return player_; }

private:
    TimelinePlayer* player_;
};

// Both document and root must be non-null. Each timeline gets one callback slot per callback
// keyframe, empty until setKeyframeCallback() fills it. The link keeps the player alive; the
// reference returned here is autoreleased.
TimelinePlayer* TimelinePlayer::create(std::shared_ptr<const SceneDocument> document, Node* root) {
    auto* player = new TimelinePlayer();
    player->document_ = std::move(document);
    player->root_ = root;
    for (const auto& timeline : player->document_->timelines())
        player->callbacks_.emplace_back(timeline.callbacks.size());
    auto* link = new TimelineLink(player);
    RefObject* old = root->timelineLink_;
    root->timelineLink_ = link;
    // Releasing the old link detaches the earlier player, whose rootGone() also removes the root's
    // clock. Both players use the same clock key, so this must happen before the new one starts a
    // timeline.
    if (old) old->release();
    return autoreleased(player);
}

TimelinePlayer* TimelinePlayer::of(const Node* root) {
    // The cast is unchecked: timelineLink_ may hold nothing but a TimelineLink.
    auto* link = root ? static_cast<TimelineLink*>(root->timelineLink_) : nullptr;
    return link ? link->player() : nullptr;
}

// The clock's function captures a bare this, so it must not outlive the player. A waiting
// scheduler update needs no care here, as the scheduler retains its target.
TimelinePlayer::~TimelinePlayer() {
    if (root_ && root_->isScheduled(kClockKey)) root_->unschedule(kClockKey);
}

// Both indexes follow the order of the document's timelines and their callbacks, and neither is
// checked for range.
void TimelinePlayer::setKeyframeCallback(size_t timeline, size_t key, KeyframeCallback callback) {
    callbacks_[timeline][key] = std::move(callback);
}

bool TimelinePlayer::hasTimeline(const std::string& name) const { return indexOf(name) != kNone; }

// When two timelines share a name, the first one is found.
size_t TimelinePlayer::indexOf(const std::string& name) const {
    const auto& timelines = document_->timelines();
    for (size_t i = 0; i < timelines.size(); ++i)
        if (timelines[i].name == name) return i;
    return kNone;
}

std::vector<std::string> TimelinePlayer::timelineNames() const {
    std::vector<std::string> names;
    for (const auto& t : document_->timelines()) names.push_back(t.name);
    return names;
}

// The root's cleanup removes the clock without telling anyone; a player whose clock is
// gone has stopped.
bool TimelinePlayer::isPlaying() const {
    // The second test covers a timeline started off stage, which counts as playing while it waits.
    // A paused clock is still scheduled, so a paused root counts too.
    return running_ != kNone && root_ && (root_->isScheduled(kClockKey) || Scheduler::shared().hasUpdate(this));
}

std::string TimelinePlayer::runningTimelineName() const {
    return isPlaying() ? document_->timelines()[running_].name : std::string();
}

float TimelinePlayer::runningTime() const { return isPlaying() ? time_ : 0.0f; }

// Throws TimelineNotFound for an unknown name, but only logs when the root is gone. A timeline
// already running is replaced without a word to the delegate.
void TimelinePlayer::runTimeline(const std::string& name, float tween) {
    const size_t index = indexOf(name);
    if (Journal::shared().enabled())
        Journal::shared().record("scenefile", "runTimeline",
            {{"name", name}, {"tween", std::to_string(tween)}, {"found", index == kNone ? "0" : "1"}});
    if (index == kNone) throw TimelineNotFound(name);
    if (!root_) {
        Log::error(Log::engineTag(), "runTimeline \"" + name + "\": the root is gone");
        return;
    }
    start(index);
}

// Needs a valid index and a live root_. Raising generation_ makes a keyframe loop still on the
// stack give up the run it was serving.
void TimelinePlayer::start(size_t timeline) {
    running_ = timeline;
    time_ = 0;
    nextCallback_ = 0;
    nextSound_ = 0;
    ++generation_;
    // A clock that is already there is kept and simply counts for the new timeline from zero. This
    // is the usual path when one timeline follows another.
    if (root_->isScheduled(kClockKey)) return;
    if (root_->isOnStage()) {
        startClock();
    } else if (!Scheduler::shared().hasUpdate(this)) {
        // Wait for the root to enter the stage without a schedule on the root itself: the
        // scheduler would keep a root that is read and dropped alive for ever.
        Scheduler::shared().scheduleUpdate(this, 0, false);
    }
}

void TimelinePlayer::startClock() {
    // A new schedule clears the target's pause flag; a root paused on stage stays paused.
    Scheduler& scheduler = Scheduler::shared();
    const bool paused = scheduler.isTargetPaused(root_);
    root_->schedule(kClockKey, [this](float dt) { tick(dt); }, 0);
    if (paused) scheduler.pauseTarget(root_);
}

// Runs only while the player waits for the stage: each frame it looks at the root, and once the
// root is there it hands over to the clock.
void TimelinePlayer::update(float dt) {
    if (running_ == kNone || !root_) {
        Scheduler::shared().unscheduleUpdate(this);
        return;
    }
    if (!root_->isOnStage()) return;
    // Inside a scheduler pass this only marks the entry, and the scheduler's reference lasts until
    // the pass ends, so this stays valid below.
    Scheduler::shared().unscheduleUpdate(this);
    if (!root_->isScheduled(kClockKey)) startClock();
    tick(dt);  // the frame in which the root was found on stage counts
}

// Ends the run without telling the delegate; only complete() does that.
void TimelinePlayer::stop() {
    if (running_ == kNone) return;
    if (Journal::shared().enabled())
        Journal::shared().record("scenefile", "stopTimeline", {{"name", document_->timelines()[running_].name}});
    running_ = kNone;
    ++generation_;
    stopClock();
}

// Clears both sources of time, the wait for the stage and the root's clock, since either may be
// active.
void TimelinePlayer::stopClock() {
    Scheduler::shared().unscheduleUpdate(this);
    if (root_ && root_->isScheduled(kClockKey)) root_->unschedule(kClockKey);
}

void TimelinePlayer::tick(float dt) {
    if (running_ == kNone) {
        stopClock();
        return;
    }
    // A callback or the delegate may drop the last outside reference to the player or the root;
    // the guards keep both alive until this returns.
    RetainGuard self(this);
    RetainGuard root(root_);
    time_ += dt;
    const float duration = document_->timelines()[running_].duration;
    // False means a callback ended or replaced the run, so duration no longer belongs to what is
    // running and complete() must not be called.
    if (!fireKeyframesUpTo(time_)) return;
    if (time_ >= duration) complete();
}

// Merges the sound and callback lists, each of which must be sorted by time, and fires whatever is
// due. With callbacks at 0.2 and 0.5, a sound at 0.5 and time 0.6, the order is callback, sound,
// callback. True means all due keyframes fired in the same run.
bool TimelinePlayer::fireKeyframesUpTo(float time) {
    const unsigned generation = generation_;
    const SceneTimeline& timeline = document_->timelines()[running_];
    const size_t index = running_;
    while (true) {
        const bool soundDue = nextSound_ < timeline.sounds.size() && timeline.sounds[nextSound_].time <= time;
        const bool callbackDue =
            nextCallback_ < timeline.callbacks.size() && timeline.callbacks[nextCallback_].time <= time;
        if (!soundDue && !callbackDue) return true;
        // Sounds first among keyframes of one time: they change no state.
        if (soundDue && (!callbackDue || timeline.sounds[nextSound_].time <= timeline.callbacks[nextCallback_].time)) {
            AudioEngine::shared().playEffect(timeline.sounds[nextSound_++].file);
            continue;
        }
        // The cursor moves on before the call, so a callback that calls completeNow() does not
        // fire its own keyframe again.
        const size_t key = nextCallback_++;
        // A copy, so a callback that replaces its own slot does not destroy the function being
        // run.
        KeyframeCallback callback = callbacks_[index][key];
        if (Journal::shared().enabled())
            Journal::shared().record("scenefile", "timelineCallback",
                                     {{"timeline", timeline.name}, {"selector", timeline.callbacks[key].selector},
                                      {"resolved", callback ? "1" : "0"}});
        callback(root_);
        // A callback may run or stop a timeline, or clean its root up.
        if (generation_ != generation || !isPlaying()) return false;
    }
}

// Callers must hold guards on player and root, as the delegate may let go of either.
void TimelinePlayer::complete() {
    const SceneTimeline& timeline = document_->timelines()[running_];
    const std::string name = timeline.name;
    running_ = kNone;
    ++generation_;
    if (Journal::shared().enabled())
        Journal::shared().record("scenefile", "completeTimeline", {{"name", name}, {"next", timeline.next}});
    if (!timeline.next.empty() && root_) {
        if (Journal::shared().enabled())
            Journal::shared().record("scenefile", "runTimeline",
                                     {{"name", timeline.next}, {"tween", "0"}, {"found", "1"}});
        // The new run starts at zero, and time past the end is not carried over: a duration of 1.0
        // reached at 1.03 drops the 0.03. The index is used unchecked, so next must name a
        // timeline of this document.
        start(indexOf(timeline.next));
    } else {
        stopClock();
    }
    // Told last, when the next timeline is already set up, so a runTimeline() from the delegate
    // replaces that one.
    if (delegate_) delegate_->completedAnimationSequenceNamed(name);
}

// Jumps to the end of a timeline, starting it first if it is not the running one. At 0.4 of 1.0,
// the keyframes after 0.4 up to 1.0 fire at once and in order, then complete() follows as usual.
void TimelinePlayer::completeNow(const std::string& name) {
    RetainGuard self(this);
    RetainGuard root(root_);
    if (runningTimelineName() != name) runTimeline(name);
    if (!isPlaying()) return;
    const float duration = document_->timelines()[running_].duration;
    // Set before firing, so callbacks that ask for runningTime() get the end time.
    time_ = duration;
    if (fireKeyframesUpTo(duration)) complete();
}

// Calls the first callback with this selector, leaving time and cursors alone. The first match
// decides: if its slot is empty the answer is false, even when a later keyframe has the same
// selector.
bool TimelinePlayer::fireCallback(const std::string& selector) {
    RetainGuard self(this);
    RetainGuard root(root_);
    const auto& timelines = document_->timelines();
    std::vector<size_t> order;
    // The running timeline is searched first, then the others in document order; with timeline 2
    // of 0 to 2 running, that gives 2, 0, 1.
    if (isPlaying()) order.push_back(running_);
    for (size_t i = 0; i < timelines.size(); ++i)
        if (i != running_ || !isPlaying()) order.push_back(i);
    for (size_t t : order) {
        for (size_t k = 0; k < timelines[t].callbacks.size(); ++k) {
            if (timelines[t].callbacks[k].selector != selector) continue;
            KeyframeCallback callback = callbacks_[t][k];
            if (!callback) return false;
            callback(root_);
            return true;
        }
    }
    return false;
}

void TimelinePlayer::rootGone() {
    // Also called from the root's destructor, when the root can no longer be asked anything.
    Scheduler::shared().unscheduleUpdate(this);
    // A count of zero means the root is being destroyed and must not be touched. When only the
    // link was replaced the root lives on, and its clock has to go.
    if (root_ && root_->refCount() > 0 && root_->isScheduled(kClockKey)) root_->unschedule(kClockKey);
    root_ = nullptr;
    running_ = kNone;
    ++generation_;
}

}  // namespace engine
