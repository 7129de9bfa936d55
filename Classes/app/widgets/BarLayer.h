#pragma once

#include "engine/core/Geometry.h"
#include "engine/node/Layer.h"

class Percentage;

// The base of every value bar: a layer that owns a Percentage. Setting values only updates
// the Percentage; a subclass redraws in its own updateCurrentValue.
class BarLayer : public engine::Layer {
public:
    ~BarLayer() override;
    bool init() override;

    virtual Percentage* getPercentage() const { return percentage_; }
    // The full length of the fill, set by the subclasses.
    virtual const engine::Size& getMaxPreferredSize() const { return maxPreferredSize_; }

    void setupValues(float max, float min, float current);
    virtual void updateCurrentValue(float value);
    float getMaxValue() const;
    float getMinValue() const;
    float getCurrentValue() const;
    int getPercentValue() const;
    // Does nothing here.
    virtual void setBarSize(const engine::Size& size);

protected:
    void setMaxPreferredSize(const engine::Size& size) { maxPreferredSize_ = size; }

private:
    Percentage* percentage_ = nullptr;  // retained
    engine::Size maxPreferredSize_;
};
