#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/Texture.h"
#include "engine/node/Layer.h"

// One picture that scrolls horizontally and wraps around endlessly (a depth of the battle
// background). While it scrolls it redraws one or two slices of the picture into its own
// render texture every frame, so the seam wraps without a gap. The speed is in points per
// frame at 30 frames per second. Main thread; the step runs under the battle's time scale.
class ScrolledTextureLayer : public engine::Layer {
public:
    // One slice: the source rectangle in the picture and where it lands in the layer.
    struct RenderData {
        engine::Rect source;
        engine::Vec2 position;
    };

    static ScrolledTextureLayer* create() { return engine::createWith<ScrolledTextureLayer>(); }

    // --- Own virtual operations, in slot order
    virtual engine::RenderTarget* getRenderer() const { return renderer_.get(); }
    virtual engine::Texture* getTexture() const { return texture_.get(); }
    virtual float getScrollSpeed() const { return speed_; }
    virtual void setScrollSpeed(float speed) { speed_ = speed; }
    virtual const engine::Vec2& getScrollOffset() const { return offset_; }
    virtual float getDuration() const { return duration_; }
    virtual float getElapsed() const { return elapsed_; }

    // Sets the speed; a picture that loads replaces the old one, the renderer and the offset
    // and is drawn once. A picture that does not load leaves the layer as it was. Null: nothing.
    void setup(const char* file, float speed);
    // Retains the picture and takes its size.
    void setTexture(engine::Texture* texture);
    // A render texture of the content size at (0, 0), replacing the old one.
    void initRenderer();
    // Seconds; 0 runs until stopped (or until the speed is 0).
    void startScroll(float duration);
    void startScroll() { startScroll(0); }
    void stopScroll();
    void resetScrollOffset() { offset_ = engine::Vec2(0, 0); }
    // (picture width, picture height) while scrolling forwards with a picture; else (0, 0).
    engine::Vec2 getBaseOffsetForLoop() const;
    std::vector<RenderData> createDataForRendering() const;
    void render(float dt);
    void updateScrollOffset(float dt);
    // The scheduled step: draws at the current offset, then advances it.
    void scroll(float dt);
    engine::Rect getRenderRect() const { return engine::Rect(engine::Vec2(0, 0), getContentSize()); }

private:
    engine::RefPtr<engine::RenderTarget> renderer_;
    engine::RefPtr<engine::Texture> texture_;
    float speed_ = 0;
    engine::Vec2 offset_;
    float duration_ = 0;
    float elapsed_ = 0;
};
