#pragma once

#include <string>

namespace engine {

// A time curve for eased actions: maps progress t in [0, 1] to eased progress, with
// f(0) = 0 and f(1) = 1. Back and elastic curves leave [0, 1] in between.
class Easing {
public:
    enum class Kind {
        Linear,
        In,                // t^rate
        Out,               // t^(1/rate)
        InOut,             // t^rate on each half, mirrored
        BackIn,            // overshoot 1.70158 below 0 first
        BackOut,           // overshoot 1.70158 above 1 last
        BounceOut,
        ElasticIn,         // parameter: period
        ElasticOut,        // parameter: period
        ExponentialIn,
        ExponentialInOut,
        SineOut,
    };

    static constexpr float kBackOvershoot = 1.70158f;
    static constexpr float kDefaultElasticPeriod = 0.3f;

    static Easing linear() { return Easing(Kind::Linear, 0); }
    static Easing in(float rate) { return Easing(Kind::In, rate); }
    static Easing out(float rate) { return Easing(Kind::Out, rate); }
    static Easing inOut(float rate) { return Easing(Kind::InOut, rate); }
    static Easing backIn() { return Easing(Kind::BackIn, 0); }
    static Easing backOut() { return Easing(Kind::BackOut, 0); }
    static Easing bounceOut() { return Easing(Kind::BounceOut, 0); }
    static Easing elasticIn(float period = kDefaultElasticPeriod) { return Easing(Kind::ElasticIn, period); }
    static Easing elasticOut(float period = kDefaultElasticPeriod) { return Easing(Kind::ElasticOut, period); }
    static Easing exponentialIn() { return Easing(Kind::ExponentialIn, 0); }
    static Easing exponentialInOut() { return Easing(Kind::ExponentialInOut, 0); }
    static Easing sineOut() { return Easing(Kind::SineOut, 0); }

    Kind kind() const { return kind_; }
    // The rate of In/Out/InOut, the period of the elastic kinds, else 0.
    float parameter() const { return parameter_; }
    // The curve played backwards in time: 1 - f(1 - t). An eased action's reverse uses it,
    // so the reverse retraces the original path exactly.
    bool isMirrored() const { return mirrored_; }
    Easing mirrored() const;

    float apply(float t) const;
    // "EaseIn(2)", "EaseBounceOut", ... with ".reversed" appended when mirrored.
    std::string name() const;

private:
    Easing(Kind kind, float parameter) : kind_(kind), parameter_(parameter) {}
    float curve(float t) const;

    Kind kind_;
    float parameter_;
    bool mirrored_ = false;
};

}  // namespace engine
