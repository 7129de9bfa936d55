/*
 * Maps linear progress from 0 to 1 onto eased progress. apply fixes both ends and handles
 * mirroring, and curve then evaluates the formula for the chosen kind; name describes the same
 * choice as text.
 */
#include "engine/action/Easing.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness, shifted so that they meet at 1. At t = 1/2.75 the first gives
// 1, and the second gives 0.25 + 0.75 = 1 as well; the added constants are the low points of the
// later bounces.
float bounceOutCurve(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticInCurve(float t, float period) {
    if (t <= 0 || t >= 1) return t;
    const float u = t - 1;
    // The swing grows with u while the quarter-period shift puts the sine at -1 when u is 0, so
    // the curve runs into 1 without a jump.
    return -std::pow(2.0f, 10 * u) * std::sin((u - period / 4) * (2 * kPi) / period);
}

float elasticOutCurve(float t, float period) {
    if (t <= 0 || t >= 1) return t;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * kPi) / period) + 1;
}

}  // namespace

Easing Easing::mirrored() const {
    Easing e = *this;
    // Toggled rather than set, so mirroring twice gives the first curve back.
    e.mirrored_ = !mirrored_;
    return e;
}

float Easing::apply(float t) const {
    // Exact ends, so an eased action lands on its target value.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Mirroring turns the curve half way round its centre: In with parameter 2 at t = 0.25 gives 1
    // - 0.75 * 0.75 = 0.4375 instead of 0.0625.
    return mirrored_ ? 1 - curve(1 - t) : curve(t);
}

float Easing::curve(float t) const {
    const float s = kBackOvershoot;
    switch (kind_) {
        case Kind::Linear:
            return t;
        case Kind::In:
            return std::pow(t, parameter_);
        case Kind::Out:
            // This is the inverse of In for the same parameter: with 2, In takes 0.5 to 0.25 and
            // Out takes 0.25 to 0.5.
            return std::pow(t, 1 / parameter_);
        case Kind::InOut: {
            const float u = t * 2;
            // Each half covers half the range: with parameter 2, t = 0.25 gives 0.125 and t = 0.75
            // gives 0.875.
            if (u < 1) return 0.5f * std::pow(u, parameter_);
            return 1 - 0.5f * std::pow(2 - u, parameter_);
        }
        case Kind::BackIn:
            // For a positive s the result is below 0 while t < s / (s + 1), so the eased action
            // first moves away from its goal.
            return t * t * ((s + 1) * t - s);
        case Kind::BackOut: {
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Kind::BounceOut:
            return bounceOutCurve(t);
        case Kind::ElasticIn:
            return elasticInCurve(t, parameter_);
        case Kind::ElasticOut:
            return elasticOutCurve(t, parameter_);
        case Kind::ExponentialIn:
            return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Kind::ExponentialInOut:
            if (t <= 0 || t >= 1) return t;
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (t * 2 - 1));
            return 0.5f * (2 - std::pow(2.0f, -10 * (t * 2 - 1)));
        case Kind::SineOut:
            return std::sin(t * kPi / 2);
    }
    return t;
}

std::string Easing::name() const {
    const char* base = "EaseLinear";
    bool withParameter = false;
    switch (kind_) {
        case Kind::Linear: base = "EaseLinear"; break;
        case Kind::In: base = "EaseIn"; withParameter = true; break;
        case Kind::Out: base = "EaseOut"; withParameter = true; break;
        case Kind::InOut: base = "EaseInOut"; withParameter = true; break;
        case Kind::BackIn: base = "EaseBackIn"; break;
        case Kind::BackOut: base = "EaseBackOut"; break;
        case Kind::BounceOut: base = "EaseBounceOut"; break;
        case Kind::ElasticIn: base = "EaseElasticIn"; withParameter = true; break;
        case Kind::ElasticOut: base = "EaseElasticOut"; withParameter = true; break;
        case Kind::ExponentialIn: base = "EaseExponentialIn"; break;
        case Kind::ExponentialInOut: base = "EaseExponentialInOut"; break;
        case Kind::SineOut: base = "EaseSineOut"; break;
    }
    std::string text = base;
    if (withParameter) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "(%g)", parameter_);
        text += buf;
    }
    if (mirrored_) text += ".reversed";
    return text;
}

}  // namespace engine
