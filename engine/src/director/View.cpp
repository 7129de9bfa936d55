/*
 * Maps a fixed design area onto the real frame. Every setter reruns recompute, which derives the
 * scale factors from frame, design size and policy; the getters then work from those.
 */
#include "engine/director/View.h"

#include <algorithm>

#include "engine/testing/EngineTestEnv.h"

namespace engine {

View* View::create() { return createWith<View>(); }

View* View::shared() {
    static View* view = [] {
        auto* v = new View();  // never released
        v->init();
        registerTestReset("View", [v] { v->resetForTests(); });
        return v;
    }();
    return view;
}

void View::resetForTests() {
    frame_ = Size(640, 960);
    design_ = Size(640, 960);
    policy_ = ResolutionPolicy::ShowAll;
    recompute();
}

bool View::init() {
    recompute();
    return true;
}

void View::setFrameSize(float width, float height) {
    frame_ = Size(width, height);
    recompute();
}

void View::setDesignResolution(float width, float height, ResolutionPolicy policy) {
    design_ = Size(width, height);
    policy_ = policy;
    recompute();
}

void View::recompute() {
    if (design_.width <= 0 || design_.height <= 0) {
        // A neutral scale for an empty design size, which would otherwise divide by zero below.
        scaleX_ = scaleY_ = 1;
        return;
    }
    const float sx = frame_.width / design_.width;
    const float sy = frame_.height / design_.height;
    switch (policy_) {
        // Frame 960 by 960 and design 640 by 960 give ratios 1.5 and 1: ShowAll takes 1 and fits
        // everything, NoBorder takes 1.5 and fills the frame, cropping the height.
        case ResolutionPolicy::ShowAll: scaleX_ = scaleY_ = std::min(sx, sy); break;
        case ResolutionPolicy::NoBorder: scaleX_ = scaleY_ = std::max(sx, sy); break;
        case ResolutionPolicy::ExactFit:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
    }
}

Size View::visibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return design_;
    // With a 960 by 960 frame and a 640 by 960 design, 640 by 640 remains visible and
    // visibleOrigin becomes (0, 160).
    return Size(frame_.width / scaleX_, frame_.height / scaleY_);
}

Vec2 View::visibleOrigin() const {
    if (policy_ != ResolutionPolicy::NoBorder) return Vec2();
    const Size visible = visibleSize();
    return Vec2((design_.width - visible.width) / 2, (design_.height - visible.height) / 2);
}

Rect View::viewRectInPixels() const {
    const float w = design_.width * scaleX_;
    const float h = design_.height * scaleY_;
    // Centres the scaled design area. With NoBorder an offset can be negative: a 1440 high area in
    // a 960 high frame starts at -240.
    return Rect((frame_.width - w) / 2, (frame_.height - h) / 2, w, h);
}

}  // namespace engine
