#pragma once

#include "engine/core/Geometry.h"
#include "engine/gfx/Sprite.h"
#include "engine/scenefile/NodeLoader.h"

class VQSpriteGaugeOfSceneEditorDelegate;

// A sprite placed in scene files (a sprite of class kClassName) that shows a fill ratio by
// stretching: by scale X when placed with a scale X above 1, otherwise by content width.
// The animated fill may pass the maximum several times; at each maximum it goes on from
// 0 (auto loop) or pauses until runAnimation().
//
// The placement (content size and scale X) is taken once, on the first entry to the stage
// or on the first drawing, whichever comes first, so a ratio set before entering does not
// shrink the placed size.
class VQSpriteGaugeOfSceneEditor : public engine::Sprite {
public:
    static constexpr float MAX_PER_VALUE = 1.0f;
    static constexpr const char* kClassName = "VQSpriteGaugeOfSceneEditor";

    static VQSpriteGaugeOfSceneEditor* create();
    // The loader a screen registers under kClassName for one read.
    static engine::NodeLoader* loader();

    // --- Queries
    float getGaugePerNow() const { return now_; }
    bool isAnimating() const { return animating_; }
    bool isScaleMode() const { return scaleMode_; }
    float elapsed() const { return elapsed_; }

    // --- Setup
    void setDelegate(VQSpriteGaugeOfSceneEditorDelegate* delegate) { delegate_ = delegate; }
    // Start and shown ratio, drawn at once; limited to [0, 1], a non-finite ratio is 0.
    void setGaugePerStart(float ratio);
    // The ratio the animation adds; may exceed 1. Below 0 or non-finite it is 0, so the
    // animation always ends.
    void setGaugePerAdd(float ratio);
    // Seconds per full gauge; ignored unless above 0 and finite.
    void setAnimationSpeedPer(float seconds);
    // Ignored while animating.
    void setAnimationAutoLoopByMax(bool loop);

    // --- Animation
    // Nothing while animating. A full gauge starts again from 0; a paused animation goes on
    // where it stopped.
    void runAnimation();
    void pauseAnimation();
    // Jumps to the end ratio, stops and tells the delegate.
    void finishAnimation();
    void updateGauge();

    void onEnter() override;
    void onExit() override;  // pauses the animation
    void update(float dt) override;

private:
    void takePlacement();

    bool placed_ = false;
    bool scaleMode_ = false;
    engine::Size placedSize_;
    float placedScaleX_ = 0;
    float start_ = 0;
    float now_ = 0;
    float add_ = 0;
    bool animating_ = false;
    float speed_ = 1.0f;
    bool autoLoop_ = true;
    VQSpriteGaugeOfSceneEditorDelegate* delegate_ = nullptr;
    float elapsed_ = 0;  // animation seconds
};
