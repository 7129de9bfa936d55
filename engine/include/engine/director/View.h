#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/RefObject.h"

namespace engine {

enum class ResolutionPolicy {
    ShowAll,   // whole design visible, scale = min of the two ratios, borders left over
    ExactFit,  // each axis scaled on its own
    NoBorder,  // scale = max of the two ratios, the design is cropped
};

// The drawing surface: a frame in pixels and the design resolution laid onto it.
class View : public RefObject {
public:
    // Frame 640 x 960 px, design 640 x 960, show all.
    static View* create();
    // The process's drawing view, made on first use; tests get it back at its defaults.
    static View* shared();
    bool init();

    const Size& frameSize() const { return frame_; }
    void setFrameSize(float width, float height);

    void setDesignResolution(float width, float height, ResolutionPolicy policy);
    const Size& designSize() const { return design_; }
    ResolutionPolicy policy() const { return policy_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    // In design units: the part of the design that shows, and where it starts.
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    // The design area on the frame, in pixels (the web view is laid out on it).
    Rect viewRectInPixels() const;

    void resetForTests();

private:
    void recompute();

    Size frame_{640, 960};
    Size design_{640, 960};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace engine
