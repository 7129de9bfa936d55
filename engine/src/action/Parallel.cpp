/*
 * Runs several finite actions on one node at the same time and lasts as long as the longest.
 * update turns overall progress into time and gives each action its own share of it. finished_
 * marks the actions already completed and stopped, so that neither update nor stop touches them
 * again in that run.
 */
#include "engine/action/Parallel.h"

#include <algorithm>

#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/action/Progress.h"
#include "engine/action/ActionRunner.h"
#include "engine/core/Guard.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"

namespace engine {

Parallel* Parallel::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Parallel* Parallel::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWith<Parallel>(actions);
}

Parallel::~Parallel() {
    for (FiniteTimeAction* action : actions_) action->release();
}

bool Parallel::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    // The whole list is checked before anything is retained, so a refused list leaves no
    // references behind.
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            Log::error(Log::engineTag(), "parallel refused: an action is null");
            return false;
        }
        longest = std::max(longest, action->duration());
    }
    for (FiniteTimeAction* action : actions) {
        action->retain();
        actions_.push_back(action);
    }
    finished_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

void Parallel::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Parallel::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    IntervalAction::stop();
}

void Parallel::update(float t) {
    Node* node = target();
    if (!node) return;
    // An action may stop this one or remove its node. (The runner holds both during its step.)
    const bool held = ActionRunner::isStepping(node);
    RetainGuard keepSelf(held ? nullptr : this);
    RetainGuard keepNode(held ? nullptr : node);
    const float now = t >= 1 ? duration() : t * duration();
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i];
        const float length = action->duration();
        // With lengths 1 and 2, t = 0.25 means now = 0.5, so the actions get 0.5 and 0.25. The
        // division relies on reachesEnd being true for a zero length, and the t < 1 test makes the
        // last pass finish every action despite rounding.
        if (t < 1 && !reachesEnd(now, length)) {
            action->update(now / length);
            continue;
        }
        action->update(1);
        // The action may have stopped this one, and stop has then already dealt with the whole
        // list.
        if (target() != node) return;
        finished_[i] = true;
        action->stop();
    }
}

Parallel* Parallel::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (FiniteTimeAction* action : actions_) {
        auto* back = dynamic_cast<FiniteTimeAction*>(action->reverse());
        if (!back) return nullptr;
        const float lead = duration() - action->duration();
        // Actions that began together must end together when played backwards, so shorter ones
        // wait first: with lengths 1 and 3, the first gets a delay of 2.
        if (lead > 0) back = Sequence::create({Delay::create(lead), back});
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace engine
