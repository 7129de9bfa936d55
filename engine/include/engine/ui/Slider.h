#pragma once

#include <string>

#include "engine/core/Guard.h"
#include "engine/ui/Control.h"

namespace engine {

class Sprite;

// A horizontal slider: a track, a progress bar narrowed to the thumb, and a thumb.
// Its size is the track's. setValue clamps into [minimum, maximum] and always sends
// value-changed, even when the clamped value did not change; changing the minimum or
// the maximum clamps again and sends it too. Touches set the value from their x.
class Slider : public Control {
public:
    // Null (logged) when a picture does not load.
    static Slider* create(const std::string& trackFile, const std::string& progressFile, const std::string& thumbFile);
    static Slider* create(Sprite* track, Sprite* progress, Sprite* thumb);
    bool initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb);

    float getValue() const { return value_; }
    void setValue(float value);
    float getMinimumValue() const { return minimum_; }
    // A minimum at or above the maximum moves the maximum to minimum + 1.
    void setMinimumValue(float minimum);
    float getMaximumValue() const { return maximum_; }
    // A maximum at or below the minimum moves the minimum to maximum - 1.
    void setMaximumValue(float maximum);

    Sprite* getTrackSprite() const { return track_.get(); }
    Sprite* getProgressSprite() const { return progress_.get(); }
    Sprite* getThumbSprite() const { return thumb_.get(); }
    // The value a point of the slider's own space stands for.
    float valueForLocation(const Vec2& location) const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    void needsLayout() override;

private:
    RefPtr<Sprite> track_;
    RefPtr<Sprite> progress_;
    RefPtr<Sprite> thumb_;
    Rect progressRect_;  // the progress picture's whole rectangle
    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    bool tracking_ = false;
};

}  // namespace engine
