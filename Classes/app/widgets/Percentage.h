#pragma once

#include "engine/core/RefObject.h"

// A value against a range: minimum, maximum, current value and the rate current / range.
class Percentage : public engine::RefObject {
public:
    static Percentage* create();
    virtual bool init() { return true; }

    virtual float getMaxValue() const { return max_; }
    virtual void setMaxValue(float value) { max_ = value; }
    virtual float getMinValue() const { return min_; }
    virtual void setMinValue(float value) { min_ = value; }
    virtual float getCurrentValue() const { return current_; }
    virtual float getRate() const { return rate_; }
    // int(rate x 100), limited to 0-100.
    int getPercentValue() const;

    // max becomes the larger of max and min.
    void setupValues(float max, float min, float current);
    // current = value - min, limited to [min, max]; every caller uses min 0, where this is
    // the value limited to [0, max].
    void updateCurrentValue(float value);
    // current / (max - min), or 0 for an empty or negative range.
    void updateRate();

private:
    float max_ = 0;
    float min_ = 0;
    float current_ = 0;
    float rate_ = 0;
};
