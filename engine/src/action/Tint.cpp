/*
 * Changes a node's colour, to a given colour or by a signed amount per channel. The start colour
 * and the deltas are fixed when the action starts, and update blends the three channels alike.
 */
#include "engine/action/Tint.h"

#include <algorithm>

#include "engine/node/RgbaNode.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

uint8_t channel(float value) {
    // Clamping comes first because converting a float outside the range of uint8_t is undefined;
    // the cast then drops the fraction.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

}  // namespace

Tint* Tint::createTo(float duration, const Rgb8& color) {
    return createWith<Tint>(duration, int{color.r}, int{color.g}, int{color.b}, false);
}

Tint* Tint::createBy(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
    return createWith<Tint>(duration, deltaRed, deltaGreen, deltaBlue, true);
}

bool Tint::init(float duration, int red, int green, int blue, bool relative) {
    if (!initWithDuration(duration)) return false;
    value_[0] = red;
    value_[1] = green;
    value_[2] = blue;
    relative_ = relative;
    return true;
}

void Tint::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    node_ = dynamic_cast<RgbaNode*>(target);
    if (!node_) {
        Log::error(Log::engineTag(), kind() + " on a node without colour: " + target->className());
        return;
    }
    const Rgb8 color = node_->getColor();
    from_[0] = color.r;
    from_[1] = color.g;
    from_[2] = color.b;
    for (int i = 0; i < 3; ++i) {
        // The relative end is limited here so that the blend lasts the full time: 200 by 100 ends
        // at 255 with a delta of 55, instead of reaching the limit a little after half way.
        const float end = relative_ ? std::clamp(from_[i] + value_[i], 0.0f, 255.0f) : value_[i];
        delta_[i] = end - from_[i];
    }
}

void Tint::update(float t) {
    if (!node_ || !target()) return;
    node_->setColor(Rgb8{channel(from_[0] + delta_[0] * t), channel(from_[1] + delta_[1] * t),
                         channel(from_[2] + delta_[2] * t)});
}

Tint* Tint::reverse() const {
    // A tint to a colour has no amounts to negate, so only the relative form can be reversed.
    if (!relative_) return nullptr;
    return createBy(duration(), -value_[0], -value_[1], -value_[2]);
}

std::string Tint::kind() const {
    return relative_ ? "TintBy" : "TintTo";
}

std::string Tint::journalValue() const {
    return std::to_string(value_[0]) + "," + std::to_string(value_[1]) + "," + std::to_string(value_[2]);
}

}  // namespace engine
