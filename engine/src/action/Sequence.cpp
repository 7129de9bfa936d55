/*
 * Runs finite actions one after another as a single interval whose duration is their sum. update
 * completes each step that the time has passed and gives the current one its own progress.
 * current_ and currentStarted_ record which step is due and whether it still needs a start or a
 * stop.
 */
#include "engine/action/Sequence.h"

#include "engine/action/Progress.h"
#include "engine/action/ActionRunner.h"
#include "engine/core/Guard.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> steps) {
    return create(std::vector<FiniteTimeAction*>(steps));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
    return createWith<Sequence>(steps);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* step : steps_) step->release();
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& steps) {
    float total = 0;
    for (FiniteTimeAction* step : steps) {
        if (!step) {
            Log::error(Log::engineTag(), "sequence refused: a step is null");
            return false;
        }
    }
    for (FiniteTimeAction* step : steps) {
        step->retain();
        steps_.push_back(step);
        total += step->duration();
        // Running totals give each step's end: durations 1, 2 and 0.5 store 1, 3 and 3.5, and a
        // step begins where the one before it ends.
        ends_.push_back(total);
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    startCurrent(target);
}

void Sequence::startCurrent(Node* node) {
    // The flag lets update call this on each pass without starting a step twice. Later steps start
    // only when they are due, so they read the node as the earlier ones left it.
    if (current_ >= steps_.size() || currentStarted_) return;
    currentStarted_ = true;
    steps_[current_]->startWithTarget(node);
}

void Sequence::stop() {
    if (currentStarted_ && current_ < steps_.size()) steps_[current_]->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

void Sequence::update(float t) {
    Node* node = target();
    if (!node) return;
    // A step may stop this sequence or remove its node. (The runner holds both during its step.)
    const bool held = ActionRunner::isStepping(node);
    RetainGuard keepSelf(held ? nullptr : this);
    RetainGuard keepNode(held ? nullptr : node);
    const float now = t >= 1 ? duration() : t * duration();
    // With ends 1 and 3 and t = 0.5, now is 1.5: step 0 gets 1 and is stopped, then step 1 starts
    // and gets (1.5 - 1) / 2 = 0.25.
    while (current_ < steps_.size()) {
        startCurrent(node);
        FiniteTimeAction* step = steps_[current_];
        const float begin = current_ == 0 ? 0 : ends_[current_ - 1];
        if (t < 1 && !reachesEnd(now - begin, step->duration())) {
            step->update((now - begin) / step->duration());
            return;
        }
        step->update(1);
        // If the step stopped this sequence, stop has already ended that step and current_ must
        // stay as it is.
        if (target() != node) return;
        step->stop();
        ++current_;
        currentStarted_ = false;
    }
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(steps_.size());
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        auto* back = dynamic_cast<FiniteTimeAction*>((*it)->reverse());
        // One step without a reverse leaves the whole sequence without one.
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace engine
