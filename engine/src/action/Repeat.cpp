/*
 * Plays a finite action a set number of times within one interval. round_ counts the completed
 * rounds, and innerRunning_ tells whether the inner action is started and still needs a stop.
 */
#include "engine/action/Repeat.h"

#include "engine/action/Progress.h"
#include "engine/action/ActionRunner.h"
#include "engine/core/Guard.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createWith<Repeat>(action, times);
}

Repeat::~Repeat() {
    safeRelease(inner_);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        Log::error(Log::engineTag(), "repeat refused: no action");
        return false;
    }
    assignRetained(inner_, action);
    times_ = times;
    return initWithDuration(action->duration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    round_ = 0;
    // With zero times the inner action is never started, and the loop in update has nothing to do.
    innerRunning_ = times_ > 0;
    if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    IntervalAction::stop();
}

void Repeat::update(float t) {
    Node* node = target();
    if (!node) return;
    // A round may stop this action or remove its node. (The runner holds both during its step.)
    const bool held = ActionRunner::isStepping(node);
    RetainGuard keepSelf(held ? nullptr : this);
    RetainGuard keepNode(held ? nullptr : node);
    const float length = inner_->duration();
    const float now = t >= 1 ? duration() : t * duration();
    // One long frame may finish several rounds. With length 1, 3 times and t = 0.5, now is 1.5:
    // round 0 is completed and stopped, then round 1 starts and gets 0.5.
    while (round_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(node);
            innerRunning_ = true;
        }
        const float begin = length * static_cast<float>(round_);
        if (t < 1 && !reachesEnd(now - begin, length)) {
            inner_->update((now - begin) / length);
            return;
        }
        inner_->update(1);
        // If the round stopped this action, stop has already stopped the inner one, so it must not
        // be stopped again here.
        if (target() != node) return;
        inner_->stop();
        innerRunning_ = false;
        ++round_;
    }
}

std::string Repeat::journalValue() const {
    return std::to_string(times_);
}

}  // namespace engine
