/*
 * Fades a node's opacity to full, to zero or to a given value. The start value is chosen when the
 * action starts, and update then blends from it towards endOpacity.
 */
#include "engine/action/Fade.h"

#include "engine/node/RgbaNode.h"
#include "engine/platform/Log.h"

namespace engine {

Fade* Fade::createIn(float duration) {
    return createWith<Fade>(duration, Mode::In, uint8_t{255});
}

Fade* Fade::createOut(float duration) {
    return createWith<Fade>(duration, Mode::Out, uint8_t{0});
}

Fade* Fade::createTo(float duration, uint8_t opacity) {
    return createWith<Fade>(duration, Mode::To, opacity);
}

bool Fade::init(float duration, Mode mode, uint8_t opacity) {
    if (!initWithDuration(duration)) return false;
    mode_ = mode;
    opacity_ = opacity;
    return true;
}

uint8_t Fade::endOpacity() const {
    switch (mode_) {
        case Mode::In: return 255;
        case Mode::Out: return 0;
        case Mode::To: return opacity_;
    }
    return opacity_;
}

void Fade::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    node_ = dynamic_cast<RgbaNode*>(target);
    // On a node without opacity the problem is logged here at the start, and update then returns
    // early because node_ is null.
    if (!node_) {
        Log::error(Log::engineTag(), kind() + " on a node without opacity: " + target->className());
        return;
    }
    switch (mode_) {
        // In and Out start from fixed ends whatever the node shows now, so a half-visible node
        // jumps to 0 or 255 first; only To begins at the current opacity.
        case Mode::In: from_ = 0; break;
        case Mode::Out: from_ = 255; break;
        case Mode::To: from_ = node_->getOpacity(); break;
    }
}

void Fade::update(float t) {
    if (!node_ || !target()) return;
    const float to = endOpacity();
    // The cast drops the fraction: a fade in at t = 0.5 sets 127.
    node_->setOpacity(static_cast<uint8_t>(from_ + (to - from_) * t));
}

Fade* Fade::reverse() const {
    switch (mode_) {
        case Mode::In: return createOut(duration());
        case Mode::Out: return createIn(duration());
        // Only the end value is given to a fade of this mode, so there is no known value to fade
        // back to.
        case Mode::To: return nullptr;
    }
    return nullptr;
}

std::string Fade::kind() const {
    switch (mode_) {
        case Mode::In: return "FadeIn";
        case Mode::Out: return "FadeOut";
        case Mode::To: return "FadeTo";
    }
    return "FadeTo";
}

std::string Fade::journalValue() const {
    return std::to_string(endOpacity());
}

}  // namespace engine
