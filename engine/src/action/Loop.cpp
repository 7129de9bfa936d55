/*
 * Plays an interval action over and over on the same node until it is stopped. step passes frame
 * time straight to the inner action, restarts it when it is done and carries surplus time into the
 * next round.
 */
#include "engine/action/Loop.h"

#include "engine/action/ActionRunner.h"
#include "engine/core/Guard.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"

namespace engine {

Loop* Loop::create(IntervalAction* action) {
    return createWith<Loop>(action);
}

Loop::~Loop() {
    safeRelease(inner_);
}

bool Loop::init(IntervalAction* action) {
    if (!action) {
        Log::error(Log::engineTag(), "loop refused: no action");
        return false;
    }
    assignRetained(inner_, action);
    return true;
}

void Loop::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    rounds_ = 0;
    inner_->startWithTarget(target);
}

void Loop::stop() {
    if (target()) inner_->stop();
    Action::stop();
}

void Loop::restart(Node* node) {
    inner_->stop();
    ++rounds_;
    inner_->startWithTarget(node);
}

void Loop::step(float dt) {
    Node* node = target();
    if (!node) return;
    // A round may stop this action or remove its node. (The runner holds both during its step.)
    const bool held = ActionRunner::isStepping(node);
    RetainGuard keepSelf(held ? nullptr : this);
    RetainGuard keepNode(held ? nullptr : node);
    // A zero-length action is left finished by the return below, so its next round begins here. It
    // gets one round per step and never enters the while loop, which would not end for it.
    if (inner_->isDone()) restart(node);
    inner_->step(dt);
    if (inner_->duration() <= 0) return;
    while (target() == node && inner_->isDone()) {
        // Carrying the surplus over keeps rounds from drifting: with duration 1 and elapsed 1.3,
        // the next round is stepped by 0.3.
        const float leftover = inner_->elapsed() - inner_->duration();
        restart(node);
        inner_->step(0);  // the round's first pass applies its start
        if (leftover <= 0 || target() != node) return;
        inner_->step(leftover);
    }
}

std::string Loop::journalValue() const {
    return inner_->kind();
}

}  // namespace engine
