/*
 * Runs actions on nodes, one element per target, with each element retaining its node and its
 * actions. tick() steps the slots by index, so during a pass nothing is erased: a removed action
 * leaves a null slot, an added one is marked fresh and waits, and compact() tidies both up
 * afterwards. The ticking_ flag tells the other methods which regime holds, and stopping_ keeps
 * removed actions alive until the step that removed them has returned.
 */
#include "engine/action/ActionRunner.h"

#include <algorithm>
#include <sstream>

#include "engine/action/Action.h"
#include "engine/core/Guard.h"
#include "engine/node/Node.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

// The node whose action is inside step() right now; null between steps.
const Node* ActionRunner::s_stepping = nullptr;

// The runner is allocated once and not deleted here, so it outlives static destruction; the reset
// hook is registered on that first use.
ActionRunner& ActionRunner::shared() {
    static ActionRunner* runner = [] {
        auto* r = new ActionRunner();
        registerTestReset("ActionRunner", [r] { r->resetForTests(); });
        return r;
    }();
    return *runner;
}

ActionRunner::Element* ActionRunner::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionRunner::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        // The paused argument counts only for a new element; a target that already has one keeps
        // its current paused state.
        e = new Element();
        e->target = target;
        e->paused = paused;
        target->retain();
        elements_.push_back(e);
        byTarget_[target] = e;
    }
    action->retain();
    // Marking the pass as changed makes compact() run, which clears the fresh flag; otherwise the
    // new slot would be skipped on later ticks too.
    if (ticking_) changed_ = true;
    e->slots.push_back(Slot{action, ticking_});
    ++e->live;
    action->startWithTarget(target);

    if (Journal::shared().enabled()) {
        std::ostringstream duration;
        if (auto* timed = dynamic_cast<FiniteTimeAction*>(action)) {
            duration << timed->duration();
        } else {
            duration << "forever";
        }
        Journal::Fields fields{{"kind", action->kind()},
                               {"duration", duration.str()},
                               {"tag", std::to_string(action->tag())},
                               {"target", target->className()},
                               {"targetTag", std::to_string(target->getTag())}};
        const std::string value = action->journalValue();
        if (!value.empty()) fields.emplace_back("value", value);
        Journal::shared().record("action", "run", std::move(fields));
    }
}

void ActionRunner::finishStop(Action* action) {
    // stop() comes first because the release may destroy the action.
    action->stop();
    action->release();
}

// Takes the action out of its slot and stops it at once, so a sequence stopped from its
// own call-back runs no further step; during a pass only the release waits.
void ActionRunner::detach(Element* e, size_t index) {
    Action* action = e->slots[index].action;
    e->slots[index].action = nullptr;
    --e->live;
    changed_ = true;
    if (ticking_) {
        action->stop();
        stopping_.push_back(action);
    } else {
        // Outside a pass this can delete e, so callers must not touch the element after detach()
        // returns.
        finishStop(action);
        dropIfEmpty(e);
    }
}

void ActionRunner::dropIfEmpty(Element* e) {
    if (e->live > 0 || ticking_) return;
    byTarget_.erase(e->target);
    elements_.erase(std::find(elements_.begin(), elements_.end(), e));
    // The node is released last, when the maps no longer mention it, because this may be its final
    // reference.
    Node* target = e->target;
    delete e;
    target->release();
}

void ActionRunner::removeAction(Action* action) {
    if (!action) return;
    // A stopped action normally has no target any more, so removing it twice finds nothing.
    Node* target = action->target();
    Element* e = target ? find(target) : nullptr;
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i)
        if (e->slots[i].action == action) {
            detach(e, i);
            return;
        }
}

void ActionRunner::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i)
        if (e->slots[i].action && e->slots[i].action->tag() == tag) {
            detach(e, i);
            return;
        }
}

void ActionRunner::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // Dropping the element releases the runner's hold on the target; the guard keeps the node
    // alive until this method returns.
    RetainGuard guard(target);
    const bool ticking = ticking_;
    ticking_ = true;  // batch the stops so the element survives the loop
    for (size_t i = 0; i < e->slots.size(); ++i)
        if (e->slots[i].action) detach(e, i);
    // Called from within a pass, the flag stays true and tick() does the releasing and compaction;
    // otherwise both are finished here.
    ticking_ = ticking;
    if (!ticking_) {
        std::vector<Action*> stopping;
        stopping.swap(stopping_);
        for (Action* a : stopping) a->release();
        dropIfEmpty(e);
    }
}

Action* ActionRunner::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->slots)
        if (s.action && s.action->tag() == tag) return s.action;
    return nullptr;
}

size_t ActionRunner::numberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    // Counts live actions rather than slots, since emptied slots stay in the vector until the next
    // compaction.
    return e ? e->live : 0;
}

void ActionRunner::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionRunner::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionRunner::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

size_t ActionRunner::targetCount() const { return elements_.size(); }

void ActionRunner::tick(float dt) {
    // With three elements at the start, a fourth added by a step lies beyond count and is first
    // stepped on the next tick.
    ticking_ = true;
    // Elements and slots added during the pass are appended; indices stay valid.
    const size_t count = elements_.size();
    for (size_t i = 0; i < count; ++i) {
        Element* e = elements_[i];
        if (e->live == 0) continue;
        // The element keeps its target retained until the compaction after the pass, and
        // an action taken out during a step waits in stopping_: no guards needed per step.
        for (size_t j = 0; j < e->slots.size(); ++j) {
            // Checked before each slot, so an action that pauses its own target also holds back
            // the slots after it in this pass.
            if (e->paused) break;
            Action* action = e->slots[j].action;
            if (!action || e->slots[j].fresh) continue;
            s_stepping = e->target;
            action->step(dt);
            s_stepping = nullptr;
            // The step may have removed this very action, leaving the slot null; comparing first
            // avoids detaching it twice. The slot is indexed afresh because additions can
            // reallocate the vector.
            if (e->slots[j].action == action && action->isDone()) detach(e, j);
            if (!stopping_.empty()) {
                // Swapped into a local list first, so a release that leads to further removals
                // does not alter the list being walked.
                std::vector<Action*> stopping;
                stopping.swap(stopping_);
                for (Action* a : stopping) a->release();
            }
        }
    }
    ticking_ = false;
    compact();
}

void ActionRunner::compact() {
    if (!changed_) return;
    changed_ = false;
    std::vector<Node*> released;
    size_t kept = 0;
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element* e = elements_[i];
        // An element emptied and then refilled during the same pass has live above 0 again and is
        // kept.
        if (e->live == 0) {
            byTarget_.erase(e->target);
            released.push_back(e->target);
            delete e;
            continue;
        }
        e->slots.erase(std::remove_if(e->slots.begin(), e->slots.end(), [](const Slot& s) { return !s.action; }),
                       e->slots.end());
        for (Slot& s : e->slots) s.fresh = false;
        // Survivors slide down in order: of A, B and C with B empty, A stays at 0, C moves to 1,
        // and the resize leaves two.
        elements_[kept++] = e;
    }
    elements_.resize(kept);
    // Releasing may destroy nodes; they never touch the runner from their destructors.
    for (Node* n : released) n->release();
}

void ActionRunner::resetForTests() {
    // The lists are emptied before anything is stopped or released, so code run by those calls
    // finds no old elements in the runner.
    std::vector<Element*> elements;
    elements.swap(elements_);
    byTarget_.clear();
    std::vector<Action*> stopping;
    stopping.swap(stopping_);
    ticking_ = false;
    changed_ = false;
    for (Action* a : stopping) a->release();  // already stopped
    for (Element* e : elements) {
        for (Slot& s : e->slots)
            if (s.action) finishStop(s.action);
        e->target->release();
        delete e;
    }
}

}  // namespace engine
