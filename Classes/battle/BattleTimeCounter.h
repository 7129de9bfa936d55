#pragma once

#include "engine/core/RefObject.h"

// SEAM: the end monitor's time-limit countdown, with the shell's counter semantics (off
// until started, counts down while enabled, holds TIME_FINISH once run out). The shell's
// TimeCounter replaces this class when it lands; the members keep their names.
class BattleTimeCounter : public engine::RefObject {
public:
    static constexpr float TIME_INVALID = -999.0f;
    static constexpr float TIME_FINISH = -1.0f;

    static BattleTimeCounter* create() { return engine::createWith<BattleTimeCounter>(); }
    virtual bool init() { return true; }

    virtual float getSecNow() const { return now_; }
    virtual float getSecLimit() const { return limit_; }
    bool isEnabled() const { return limit_ != TIME_INVALID; }
    bool isFinished() const { return now_ == TIME_FINISH; }

    // Only a positive limit with a start value other than TIME_INVALID starts it.
    void start(float limit, float now) {
        if (limit <= 0.0f || now == TIME_INVALID) return;
        limit_ = limit;
        now_ = now;
    }
    void update(float dt) override {
        if (!isEnabled()) return;
        now_ -= dt;
        if (now_ < 0.0f) now_ = TIME_FINISH;
    }

private:
    float now_ = TIME_INVALID;
    float limit_ = TIME_INVALID;
};
