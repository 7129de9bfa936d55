/*
 * Plays another interval action on a bent time scale: progress goes through the easing curve
 * before it reaches the inner action, which shares the target and the duration.
 */
#include "engine/action/Eased.h"

#include "engine/platform/Log.h"

namespace engine {

Eased* Eased::create(IntervalAction* action, const Easing& easing) {
    return createWith<Eased>(action, easing);
}

Eased::~Eased() {
    safeRelease(inner_);
}

bool Eased::init(IntervalAction* action, const Easing& easing) {
    if (!action) {
        Log::error(Log::engineTag(), "eased action refused: no action");
        return false;
    }
    assignRetained(inner_, action);
    easing_ = easing;
    return initWithDuration(action->duration());
}

void Eased::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Eased::stop() {
    // Without a target the inner action has not been started by this one, so there is nothing to
    // stop.
    if (target()) inner_->stop();
    IntervalAction::stop();
}

void Eased::update(float t) {
    inner_->update(easing_.apply(t));
}

Eased* Eased::reverse() const {
    auto* back = dynamic_cast<IntervalAction*>(inner_->reverse());
    if (!back) return nullptr;
    // The easing is mirrored as well, so the way back passes the same points at the same speeds.
    return create(back, easing_.mirrored());
}

std::string Eased::journalValue() const {
    const std::string value = inner_->journalValue();
    return value.empty() ? inner_->kind() : inner_->kind() + " " + value;
}

}  // namespace engine
