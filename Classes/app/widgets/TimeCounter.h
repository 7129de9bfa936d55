#pragma once

#include "engine/core/RefObject.h"

// A countdown in seconds: off until started, then counting down to TIME_FINISH, where it stays.
class TimeCounter : public engine::RefObject {
public:
    static constexpr float TIME_INVALID = -999.0f;
    static constexpr float TIME_FINISH = -1.0f;

    static TimeCounter* create();
    virtual bool init() { return true; }

    virtual float getSecNow() const { return now_; }
    virtual float getSecLimit() const { return limit_; }
    bool isEnabled() const { return limit_ != TIME_INVALID; }
    bool isFinished() const { return now_ == TIME_FINISH; }

    // Only with a limit above 0 and a now other than TIME_INVALID.
    void start(float limit, float now);
    // Counts down by dt while enabled; below 0 it is finished.
    void update(float dt) override;

private:
    float now_ = TIME_INVALID;
    float limit_ = TIME_INVALID;
};
