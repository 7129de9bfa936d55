/*
 * Calls per-frame updates and keyed timers for the targets it retains. tick() runs the actions,
 * then updates with negative, zero and positive priority, then timers. During that pass the
 * running lists keep their size: new entries wait in the pending lists, removed ones are only
 * marked dead, and references given up collect in released_, all settled when the pass ends.
 * targets_ holds one record per target, with the number of its entries and the pause flag they
 * share.
 */
#include "engine/sched/Scheduler.h"

#include <algorithm>
#include <sstream>

#include "engine/action/ActionRunner.h"
#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

// The target whose update() is running, or null outside of updates.
const RefObject* Scheduler::s_updating = nullptr;

Scheduler& Scheduler::shared() {
    // Made on first use and never deleted, so it stays usable while other statics are torn down.
    static Scheduler* scheduler = [] {
        auto* s = new Scheduler();
        registerTestReset("Scheduler", [s] { s->resetForTests(); });
        return s;
    }();
    return *scheduler;
}

void Scheduler::setTimeScale(float scale) {
    timeScale_ = scale;
    if (!Journal::shared().enabled()) return;  // the text costs a stream (and its locale) to build
    std::ostringstream text;
    text << scale;
    Journal::shared().record("scheduler", "timeScale", {{"value", text.str()}});
}

// --- Targets

// The map's entries stay put while others come and go, so a schedule may keep its target's.
Scheduler::Target* Scheduler::use(RefObject* target, bool paused) {
    // However many entries a target has, the scheduler holds one reference to it, taken with the
    // first use.
    Target& t = targets_[target];
    if (t.uses++ == 0) target->retain();
    // The flag belongs to the whole target, so the latest schedule decides for its earlier entries
    // as well.
    t.paused = paused;
    return &t;
}

// Undoes one use(). Mark the entry dead before calling this: the last use erases the record that
// entry.state points to, and the passes test dead before they look at state.
void Scheduler::unuse(RefObject* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (--it->second.uses > 0) return;
    targets_.erase(it);
    // Inside a pass the target may be the one whose callback is running.
    if (ticking_) {
        released_.push_back(target);
    } else {
        target->release();
    }
}

void Scheduler::pauseTarget(RefObject* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(RefObject* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const RefObject* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

// --- Updates

std::vector<Scheduler::UpdateEntry>& Scheduler::groupFor(int priority) {
    // Only the sign counts: priorities -5 and -1 share a group and run in the order they were
    // added.
    if (priority < 0) return negative_;
    return priority == 0 ? zero_ : positive_;
}

// A target has at most one live entry, so the order of the search is free: newest first,
// where the updates that unschedule themselves soon after they start (icons gliding into
// place, every frame) are found at once.
Scheduler::UpdateEntry* Scheduler::findUpdate(const RefObject* target) {
    for (auto* group : {&pendingUpdates_, &positive_, &zero_, &negative_})
        for (auto e = group->rbegin(); e != group->rend(); ++e)
            if (e->target == target && !e->dead) return &*e;
    return nullptr;
}

// A target that already has an update keeps it as it is; the new priority and paused values are
// ignored.
void Scheduler::scheduleUpdate(RefObject* target, int priority, bool paused) {
    if (!target || hasUpdate(target)) return;
    Target* state = use(target, paused);
    state->updating = true;
    UpdateEntry entry{target, state, priority, false};
    if (ticking_) {
        pendingUpdates_.push_back(entry);
    } else {
        groupFor(priority).push_back(entry);
    }
}

void Scheduler::unscheduleUpdate(RefObject* target) {
    auto state = targets_.find(target);
    if (state == targets_.end() || !state->second.updating) return;
    UpdateEntry* e = findUpdate(target);
    if (!e) return;
    e->dead = true;
    anyDead_ = true;
    // Has to happen before unuse(), which may erase this record.
    state->second.updating = false;
    if (!ticking_) compact();
    unuse(target);
}

// Reads the flag in the target's record, so no list has to be searched.
bool Scheduler::hasUpdate(const RefObject* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.updating;
}

// --- Timers

Scheduler::Timer* Scheduler::findTimer(const RefObject* target, const std::string& key) {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target && !t.dead && t.key == key) return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const RefObject* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->findTimer(target, key);
}

void Scheduler::schedule(RefObject* target, const std::string& key, TimerFn fn, float interval, unsigned times,
                         float delay, bool paused) {
    // An empty function or zero times schedules nothing.
    if (!target || !fn || times == 0) return;
    // For a key already in use only the interval changes. The old function, remaining count and
    // collected time stay, and the other arguments are dropped.
    if (Timer* existing = findTimer(target, key)) {
        existing->interval = interval;
        return;
    }
    const Target* state = use(target, paused);
    Timer timer{target, state, key, std::move(fn), interval, delay, 0.0f, times, delay > 0, false};
    if (ticking_) {
        pendingTimers_.push_back(std::move(timer));
    } else {
        timers_.push_back(std::move(timer));
    }
}

void Scheduler::unschedule(RefObject* target, const std::string& key) {
    Timer* t = findTimer(target, key);
    if (!t) return;
    t->dead = true;
    anyDead_ = true;
    // In a pass the entry is only marked, so a timer may unschedule itself from its own callback
    // without destroying the function that is running.
    if (!ticking_) compact();
    unuse(target);
}

bool Scheduler::isScheduled(const RefObject* target, const std::string& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAll(RefObject* target) {
    if (!target || targets_.find(target) == targets_.end()) return;
    // The unuse() calls below may give up the scheduler's last reference while the loop still
    // compares against target.
    RetainGuard guard(target);
    unscheduleUpdate(target);
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target && !t.dead) {
                t.dead = true;
                anyDead_ = true;
                unuse(target);
            }
    if (!ticking_) compact();
}

// --- The pass

// No guard per call: a target unscheduled during the pass keeps the scheduler's reference
// until the pass ends (released_), so it outlives its own update.
void Scheduler::runUpdates(std::vector<UpdateEntry>& group, size_t count, float dt) {
    // Entries added during the pass wait in pendingUpdates_, so the group does not move and e
    // stays valid across update().
    for (size_t i = 0; i < count; ++i) {
        UpdateEntry& e = group[i];
        if (e.dead || e.state->paused) continue;
        const RefObject* outer = s_updating;
        s_updating = e.target;
        e.target->update(dt);
        s_updating = outer;
    }
}

void Scheduler::runTimers(size_t count, float dt) {
    for (size_t i = 0; i < count; ++i) {
        Timer& t = timers_[i];
        if (t.dead || t.state->paused) continue;
        t.collected += dt;
        // The delay, if any, is waited out once; after that the interval counts. An interval of 0
        // is due in every pass.
        const float due = t.delaying ? t.delay : t.interval;
        if (t.collected < due) continue;
        const float collected = t.collected;
        // A timer fires at most once per pass and the surplus is not kept: with interval 0.5 and
        // steps of 0.2 it fires on the third step, passes 0.6 and starts again from 0.
        t.collected = 0;
        t.delaying = false;
        // A timer meant to run for ever is never counted down; one with times 3 is on its last
        // call when the count reaches 0.
        const bool last = t.remaining != kForever && --t.remaining == 0;
        RefObject* target = t.target;
        // As for updates: the reference unuse() gives up waits for the end of the pass.
        if (last) {
            // Dead before its last call, so the callback can schedule the same key anew instead of
            // finding this timer.
            t.dead = true;
            anyDead_ = true;
            unuse(target);
        }
        // timers_ neither grows nor shrinks during a pass, so t outlives the callback.
        t.fn(collected);
    }
}

void Scheduler::tick(float dt) {
    // Runs before ticking_ is set, so what actions schedule goes straight into the lists and takes
    // part in this same pass.
    ActionRunner::shared().tick(dt);
    ticking_ = true;
    runUpdates(negative_, negative_.size(), dt);
    runUpdates(zero_, zero_.size(), dt);
    runUpdates(positive_, positive_.size(), dt);
    runTimers(timers_.size(), dt);
    ticking_ = false;
    compact();
    // Entries made during the pass join now and first run in the next one; those unscheduled in
    // the meantime are left out.
    for (auto& e : pendingUpdates_)
        if (!e.dead) groupFor(e.priority).push_back(e);
    pendingUpdates_.clear();
    for (auto& t : pendingTimers_)
        if (!t.dead) timers_.push_back(std::move(t));
    pendingTimers_.clear();
    std::vector<RefObject*> released;
    // Releasing may destroy targets whose destructors call back in here. The lists are settled by
    // now, and the swap keeps released_ out of the loop.
    released.swap(released_);
    for (RefObject* target : released) target->release();
}

// Must not run during a pass, as it moves entries. The flag spares the search when nothing died,
// and the survivors keep their order.
void Scheduler::compact() {
    if (!anyDead_) return;
    anyDead_ = false;
    for (auto* group : {&negative_, &zero_, &positive_, &pendingUpdates_})
        group->erase(std::remove_if(group->begin(), group->end(), [](const UpdateEntry& e) { return e.dead; }),
                     group->end());
    for (auto* list : {&timers_, &pendingTimers_})
        list->erase(std::remove_if(list->begin(), list->end(), [](const Timer& t) { return t.dead; }), list->end());
}

void Scheduler::resetForTests() {
    // Collects one reference per record plus those still waiting in released_; a target may be in
    // both, each time with a reference of its own.
    std::vector<RefObject*> held;
    for (auto& entry : targets_) held.push_back(const_cast<RefObject*>(entry.first));
    for (RefObject* r : released_) held.push_back(r);
    negative_.clear();
    zero_.clear();
    positive_.clear();
    pendingUpdates_.clear();
    timers_.clear();
    pendingTimers_.clear();
    targets_.clear();
    released_.clear();
    ticking_ = false;
    anyDead_ = false;
    timeScale_ = 1.0f;
    // Released only after everything is cleared, so a destructor that unschedules itself finds
    // nothing left.
    for (RefObject* r : held) r->release();
}

}  // namespace engine
