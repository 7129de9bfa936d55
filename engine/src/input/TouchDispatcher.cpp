/*
 * Routes touches to handlers sorted by priority and remembers, for each open touch id, which
 * handlers claimed it. A Began event is offered down the sorted list, and a handler that returns
 * true becomes a claimer; later events for that id go to claimers alone. depth_ counts running
 * dispatches: while it is above zero, changes to the handler list are queued, and the outermost
 * dispatch applies them when it ends. The transition gate cancels open touches when it closes and
 * drops new events until it opens.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchTarget.h"
#include "engine/node/TypeName.h"
#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    // Reached only by a value outside the four enumerators.
    return "?";
}
}  // namespace

TouchDispatcher& TouchDispatcher::shared() {
    static TouchDispatcher* dispatcher = [] {
        auto* d = new TouchDispatcher();
        registerTestReset("TouchDispatcher", [d] { d->resetForTests(); });
        return d;
    }();
    return *dispatcher;
}

std::string TouchDispatcher::nameOf(const TouchTarget* target) const { return typeNameOf(target); }

// The result points into handlers_, so adding, erasing or sorting makes it stale. Look the handler
// up again after such a change.
TouchDispatcher::Handler* TouchDispatcher::find(const TouchTarget* target) {
    for (auto& h : handlers_)
        if (h.target == target) return &h;
    return nullptr;
}

const TouchDispatcher::Handler* TouchDispatcher::find(const TouchTarget* target) const {
    for (const auto& h : handlers_)
        if (h.target == target) return &h;
    return nullptr;
}

void TouchDispatcher::sortHandlers() {
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const Handler& a, const Handler& b) {
        // Lower priorities come first, and ties keep registration order. Handlers added with
        // priorities 0, -1 and 0 are visited as second, first, third.
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
}

// --- Registration

void TouchDispatcher::addTargetedHandler(TouchTarget* handler, int priority, bool swallows) {
    if (!handler) return;
    RefObject* ref = dynamic_cast<RefObject*>(handler);
    if (depth_ > 0) {
        // Keeps the target alive while the op waits. applyDeferred drops this reference after
        // applyAdd has taken the one that belongs to the handler entry.
        if (ref) ref->retain();
        deferred_.push_back(Op{Op::Add, handler, ref, priority, swallows});
        return;
    }
    applyAdd(handler, ref, priority, swallows);
}

void TouchDispatcher::applyAdd(TouchTarget* target, RefObject* ref, int priority, bool swallows) {
    // A second registration keeps the old priority and swallow setting. Removing and adding again
    // within one dispatch does work, because the queued removal runs first.
    if (find(target)) {
        Log::error(Log::engineTag(), "touch: " + nameOf(target) + " is already registered");
        return;
    }
    if (ref) ref->retain();
    // nextOrder_ only grows between resets, so a handler that is removed and added again goes
    // behind the others of its priority.
    handlers_.push_back(Handler{target, ref, priority, swallows, false, nextOrder_++});
    sortHandlers();
    if (Journal::shared().enabled())
        Journal::shared().record("touch", "add",
                                 {{"handler", nameOf(target)},
                                  {"priority", std::to_string(priority)},
                                  {"swallows", swallows ? "true" : "false"}});
}

void TouchDispatcher::removeHandler(TouchTarget* handler) {
    if (!handler) return;
    if (depth_ > 0) {
        // No more events for it in this dispatch; the removal itself waits.
        if (Handler* h = find(handler)) h->removed = true;
        dropClaimsOf(handler);
        deferred_.push_back(Op{Op::Remove, handler, nullptr, 0, false});
        return;
    }
    applyRemove(handler);
}

void TouchDispatcher::applyRemove(TouchTarget* target) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [target](const Handler& h) { return h.target == target; });
    if (it == handlers_.end()) return;
    RefObject* ref = it->ref;
    // The name and the reference are copied out before the erase, and the release comes last
    // because it may destroy the target.
    const std::string name = nameOf(target);
    handlers_.erase(it);
    dropClaimsOf(target);
    if (Journal::shared().enabled()) Journal::shared().record("touch", "remove", {{"handler", name}});
    if (ref) ref->release();
}

void TouchDispatcher::removeAllHandlers() {
    if (depth_ > 0) {
        // Every handler falls silent at once and loses its claims, but the touches stay open. The
        // queued op then clears the list in its turn: with Add B, RemoveAll, Add C waiting, only C
        // remains.
        for (auto& h : handlers_) h.removed = true;
        for (auto& entry : open_) entry.second.claimers.clear();
        deferred_.push_back(Op{Op::RemoveAll, nullptr, nullptr, 0, false});
        return;
    }
    applyRemoveAll();
}

void TouchDispatcher::applyRemoveAll() {
    // Swapped out before the releases, so a destructor that calls removeHandler finds an empty
    // list instead of changing the one being walked.
    std::vector<Handler> gone;
    gone.swap(handlers_);
    for (auto& entry : open_) entry.second.claimers.clear();
    if (Journal::shared().enabled())
        Journal::shared().record("touch", "removeAll", {{"count", std::to_string(gone.size())}});
    for (auto& h : gone)
        if (h.ref) h.ref->release();
}

void TouchDispatcher::setPriority(TouchTarget* handler, int priority) {
    // Sorting now would move entries that a running dispatch points to. Until the op is applied,
    // priorityOf still reports the old value.
    if (depth_ > 0) {
        deferred_.push_back(Op{Op::SetPriority, handler, nullptr, priority, false});
        return;
    }
    applySetPriority(handler, priority);
}

void TouchDispatcher::applySetPriority(TouchTarget* target, int priority) {
    Handler* h = find(target);
    if (!h) return;
    h->priority = priority;
    sortHandlers();
}

void TouchDispatcher::applyDeferred() {
    // Ops may register more ops through the objects they release; loop until quiet.
    while (!deferred_.empty()) {
        std::vector<Op> ops;
        // The batch is moved to a local vector, so ops queued while it is being applied cannot
        // disturb the iteration; the outer loop picks them up.
        ops.swap(deferred_);
        for (auto& op : ops) {
            switch (op.kind) {
                case Op::Add:
                    applyAdd(op.target, op.ref, op.priority, op.swallows);
                    if (op.ref) op.ref->release();
                    break;
                case Op::Remove: applyRemove(op.target); break;
                case Op::RemoveAll: applyRemoveAll(); break;
                case Op::SetPriority: applySetPriority(op.target, op.priority); break;
            }
        }
    }
}

bool TouchDispatcher::isRegistered(const TouchTarget* handler) const {
    bool registered = false;
    if (const Handler* h = find(handler)) registered = !h->removed;
    // Replays the waiting ops in order over the present state, which gives the answer that will
    // hold once they are applied.
    for (const auto& op : deferred_) {
        if (op.kind == Op::Add && op.target == handler) registered = true;
        if (op.kind == Op::Remove && op.target == handler) registered = false;
        if (op.kind == Op::RemoveAll) registered = false;
    }
    return registered;
}

int TouchDispatcher::priorityOf(const TouchTarget* handler) const {
    const Handler* h = find(handler);
    // An unregistered handler also gives 0, as does one whose add is still queued, so 0 alone does
    // not prove registration.
    return h ? h->priority : 0;
}

size_t TouchDispatcher::handlerCount() const { return handlers_.size(); }

bool TouchDispatcher::isClaiming(const TouchTarget* handler) const {
    for (const auto& entry : open_) {
        const auto& c = entry.second.claimers;
        if (std::find(c.begin(), c.end(), handler) != c.end()) return true;
    }
    return false;
}

// --- Switches

void TouchDispatcher::setDispatchEnabled(bool enabled) {
    // Unlike closing the gate, this sends no cancels: open touches and their claims stay as they
    // are while events are dropped.
    enabled_ = enabled;
    if (Journal::shared().enabled())
        Journal::shared().record("touch", "dispatch", {{"enabled", enabled ? "true" : "false"}});
}

void TouchDispatcher::setTransitionGate(bool closed) {
    if (gateClosed_ == closed) return;
    // Set before the cancels go out, so that events injected from a cancel callback are already
    // dropped.
    gateClosed_ = closed;
    if (closed) cancelOpenTouches();
}

// --- Delivery

void TouchDispatcher::dropClaimsOf(const TouchTarget* target) {
    for (auto& entry : open_) {
        auto& c = entry.second.claimers;
        c.erase(std::remove(c.begin(), c.end(), target), c.end());
    }
}

void TouchDispatcher::closeTouch(int id) {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    Touch* touch = it->second.touch;
    // The entry goes before the release, so open_ never holds a touch that has lost the table's
    // reference. Callers that still need the touch must hold their own.
    open_.erase(it);
    touch->release();
}

void TouchDispatcher::cancelOpenTouches() {
    // Ids and claimers are copied because callbacks may change the table. Each touch is closed
    // before its claimers are told, so inside onTouchCancelled its claims are already gone.
    std::vector<int> ids;
    for (auto& entry : open_) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = open_.find(id);
        if (it == open_.end()) continue;
        RefPtr<Touch> touch(it->second.touch);
        std::vector<TouchTarget*> claimers = it->second.claimers;
        closeTouch(id);
        ++depth_;
        for (TouchTarget* target : claimers) {
            Handler* h = find(target);
            if (!h || h->removed) continue;
            RetainGuard guard(h->ref);
            target->onTouchCancelled(touch.get());
        }
        --depth_;
        if (depth_ == 0) applyDeferred();
    }
}

void TouchDispatcher::inject(TouchPhase phase, int id, const Vec2& point) {
    if (!enabled_ || gateClosed_) {
        if (Journal::shared().enabled())
            Journal::shared().record("touch", "dropped", {{"phase", phaseName(phase)}, {"id", std::to_string(id)}});
        return;
    }
    RefPtr<Touch> touch;
    std::vector<TouchTarget*> claimers;
    if (phase == TouchPhase::Began) {
        // The claimers of the replaced touch get no callback.
        closeTouch(id);  // a stale touch with the same id loses its claims
        touch = Touch::create(id, point);
        // This reference belongs to the open_ entry and is dropped by closeTouch; create()
        // returned an autoreleased object.
        touch->retain();
        open_[id] = OpenTouch{touch.get(), {}};
    } else {
        auto it = open_.find(id);
        // Events for an id that is not open are ignored, for example a move after the touch was
        // cancelled.
        if (it == open_.end()) return;
        touch = it->second.touch;
        touch->moveTo(point);
        claimers = it->second.claimers;
        // Ended and Cancelled close the touch before delivery. The RefPtr and the copied claimers
        // carry it through the callbacks below.
        if (phase != TouchPhase::Moved) closeTouch(id);
    }

    ++depth_;
    if (phase == TouchPhase::Began) {
        // Handlers added by this dispatch do not see it.
        std::vector<TouchTarget*> visit;
        for (const auto& h : handlers_) visit.push_back(h.target);
        for (TouchTarget* target : visit) {
            Handler* h = find(target);
            if (!h || h->removed) continue;
            // Read before the callback, so the later break does not depend on the handler pointer.
            const bool swallows = h->swallows;
            RetainGuard guard(h->ref);
            if (!target->onTouchBegan(touch.get())) continue;
            // The handler may have removed itself, or the touch may have been replaced.
            Handler* still = find(target);
            auto open = open_.find(id);
            if (still && !still->removed && open != open_.end() && open->second.touch == touch.get()) {
                open->second.claimers.push_back(target);
                if (Journal::shared().enabled())
                    Journal::shared().record("touch", "claim",
                                             {{"handler", nameOf(target)}, {"id", std::to_string(id)}});
            }
            // Swallowing takes effect only for a handler that returned true. With A at -1
            // swallowing and B at 0, an accepting A hides the touch from B, while a declining A
            // lets it through.
            if (swallows) break;
        }
    } else {
        for (TouchTarget* target : claimers) {
            Handler* h = find(target);
            if (!h || h->removed) continue;
            if (phase == TouchPhase::Moved) {
                // An earlier claimer may have ended this claim. If A closes the gate in
                // onTouchMoved, B gets its cancel at once and must not get the move afterwards.
                // Ended and Cancelled skip this test because their touch is already closed.
                auto open = open_.find(id);
                bool claims = open != open_.end() &&
                              std::find(open->second.claimers.begin(), open->second.claimers.end(), target) !=
                                  open->second.claimers.end();
                if (!claims) continue;
            }
            RetainGuard guard(h->ref);
            switch (phase) {
                case TouchPhase::Moved: target->onTouchMoved(touch.get()); break;
                case TouchPhase::Ended: target->onTouchEnded(touch.get()); break;
                case TouchPhase::Cancelled: target->onTouchCancelled(touch.get()); break;
                case TouchPhase::Began: break;
            }
        }
    }
    --depth_;
    // Nested dispatches leave the queue alone, since the outer one is still using the handler
    // list.
    if (depth_ == 0) applyDeferred();
}

// Uses id 0, so a touch already open under that id is replaced.
void TouchDispatcher::tap(const Vec2& point) {
    inject(TouchPhase::Began, 0, point);
    inject(TouchPhase::Ended, 0, point);
}

void TouchDispatcher::resetForTests() {
    // Everything is detached before the releases, and open touches are closed without callbacks.
    // Only Add ops hold a reference that must be given back.
    std::vector<Handler> gone;
    gone.swap(handlers_);
    std::vector<Op> ops;
    ops.swap(deferred_);
    std::vector<int> ids;
    for (auto& entry : open_) ids.push_back(entry.first);
    for (int id : ids) closeTouch(id);
    for (auto& h : gone)
        if (h.ref) h.ref->release();
    for (auto& op : ops)
        if (op.kind == Op::Add && op.ref) op.ref->release();
    nextOrder_ = 0;
    depth_ = 0;
    enabled_ = true;
    gateClosed_ = false;
}

}  // namespace engine
