/*
 * Delivers back and menu key presses to registered targets in the order they were added; no target
 * can stop a press from reaching the next. While a press is being delivered, adds and removals are
 * queued, so the entry list keeps its shape, and the outermost delivery applies them in order when
 * it ends. Targets that are also RefObjects are retained while registered.
 */
#include "engine/input/KeyDispatcher.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/input/KeyTarget.h"
#include "engine/node/TypeName.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

KeyDispatcher& KeyDispatcher::shared() {
    static KeyDispatcher* dispatcher = [] {
        auto* d = new KeyDispatcher();
        registerTestReset("KeyDispatcher", [d] { d->resetForTests(); });
        return d;
    }();
    return *dispatcher;
}

void KeyDispatcher::addTarget(KeyTarget* target) {
    if (!target) return;
    RefObject* ref = dynamic_cast<RefObject*>(target);
    if (depth_ > 0) {
        // The queued op holds its own reference, so the target survives until the op is applied.
        // applyAdd takes a second one for the entry, and the drain then drops this one.
        if (ref) ref->retain();
        deferred_.push_back(Op{true, target, ref});
        return;
    }
    applyAdd(target, ref);
}

void KeyDispatcher::applyAdd(KeyTarget* target, RefObject* ref) {
    // Adding a target twice keeps the first entry and its place in the order.
    for (const auto& e : entries_)
        if (e.target == target) return;
    if (ref) ref->retain();
    entries_.push_back(Entry{target, ref, false});
    Journal::shared().record("key", "add", {{"target", typeNameOf(target)}});
}

void KeyDispatcher::removeTarget(KeyTarget* target) {
    if (!target) return;
    if (depth_ > 0) {
        // The mark stops further key calls at once, even in the current delivery, while the entry
        // itself stays until the drain.
        for (auto& e : entries_)
            if (e.target == target) e.removed = true;
        deferred_.push_back(Op{false, target, nullptr});
        return;
    }
    applyRemove(target);
}

void KeyDispatcher::applyRemove(KeyTarget* target) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [target](const Entry& e) { return e.target == target; });
    if (it == entries_.end()) return;
    RefObject* ref = it->ref;
    entries_.erase(it);
    Journal::shared().record("key", "remove", {{"target", typeNameOf(target)}});
    // Released last, because this may destroy the target, whose type name is read just above.
    if (ref) ref->release();
}

bool KeyDispatcher::isRegistered(const KeyTarget* target) const {
    bool registered = false;
    for (const auto& e : entries_)
        if (e.target == target) registered = !e.removed;
    // Replays the queue over the current entries, so the answer is what the drain will produce: a
    // removal followed by an add gives true.
    for (const auto& op : deferred_)
        if (op.target == target) registered = op.add;
    return registered;
}

size_t KeyDispatcher::targetCount() const { return entries_.size(); }

void KeyDispatcher::pressBack() { deliver(true); }
void KeyDispatcher::pressMenu() { deliver(false); }

void KeyDispatcher::deliver(bool back) {
    Journal::shared().record("key", back ? "back" : "menu", {{"targets", std::to_string(entries_.size())}});
    std::vector<KeyTarget*> visit;
    for (const auto& e : entries_) visit.push_back(e.target);
    ++depth_;
    for (KeyTarget* target : visit) {
        // Looked up again for each target, since an earlier callback may have removed it.
        auto it = std::find_if(entries_.begin(), entries_.end(), [target](const Entry& e) { return e.target == target; });
        if (it == entries_.end() || it->removed) continue;
        RetainGuard guard(it->ref);
        if (back) {
            target->backPressed();
        } else {
            target->menuPressed();
        }
    }
    --depth_;
    // A press sent from inside a callback leaves the queue to the outer delivery, which is still
    // walking its targets.
    if (depth_ > 0) return;
    while (!deferred_.empty()) {
        std::vector<Op> ops;
        ops.swap(deferred_);
        for (auto& op : ops) {
            if (op.add) {
                applyAdd(op.target, op.ref);
                if (op.ref) op.ref->release();
            } else {
                applyRemove(op.target);
            }
        }
    }
}

void KeyDispatcher::resetForTests() {
    // The lists are emptied before anything is released, so a destructor that calls removeTarget
    // finds no entry.
    std::vector<Entry> gone;
    gone.swap(entries_);
    std::vector<Op> ops;
    ops.swap(deferred_);
    depth_ = 0;
    for (auto& e : gone)
        if (e.ref) e.ref->release();
    for (auto& op : ops)
        if (op.add && op.ref) op.ref->release();
}

}  // namespace engine
