/*
 * Turns frame time into progress for actions. An interval action adds up the time given to step()
 * and hands update() a fraction from 0 to 1, while an instant action passes 1 in a single step and
 * is then done. startWithTarget() clears the progress, so the same action can run again.
 */
#include "engine/action/Action.h"

#include <algorithm>

#include "engine/node/TypeName.h"

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() { target_ = nullptr; }
bool Action::isDone() const { return true; }
Action* Action::reverse() const { return nullptr; }

std::string Action::kind() const {
    std::string name = typeName(typeid(*this));
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string Action::journalValue() const { return std::string(); }

// --- IntervalAction

bool IntervalAction::initWithDuration(float duration) {
    setDuration(std::max(0.0f, duration));
    elapsed_ = 0;
    firstStep_ = true;
    reachedEnd_ = false;
    return true;
}

void IntervalAction::update(float) {}

void IntervalAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstStep_ = true;
    reachedEnd_ = false;
}

void IntervalAction::step(float dt) {
    // The first step after a start ignores dt: an action of 1 second stepped by 0.25 yields 0,
    // 0.25, 0.5, 0.75 and 1, five steps in all.
    if (firstStep_) {
        firstStep_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    const float d = duration();
    // A zero duration completes on the first step.
    float t = d > 0 ? elapsed_ / d : 1.0f;
    // Sums of frame times land a hair short of the duration; that frame is the last.
    if (t >= 1.0f - 1e-6f) {
        t = 1.0f;
        reachedEnd_ = true;
    }
    update(std::max(0.0f, t));
}

bool IntervalAction::isDone() const { return reachedEnd_; }

// --- InstantAction

void InstantAction::update(float) {}

void InstantAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) {
    done_ = true;
    update(1.0f);
}

bool InstantAction::isDone() const { return done_; }

}  // namespace engine
