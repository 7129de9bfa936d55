/*
 * Scrolls a texture sideways in a loop by redrawing it into a render target the size of the layer.
 * Setup loads the picture and draws the first frame; startScroll schedules scroll, which on a tick
 * draws at the current offset and then moves it. When the view runs past an edge of the picture,
 * the frame is put together from two slices.
 */
#include "battle_view/ScrolledTextureLayer.h"

#include <cmath>

#include "engine/gfx/TextureCache.h"

void ScrolledTextureLayer::setup(const char* file, float speed) {
    if (!file) return;
    setScrollSpeed(speed);
    engine::Texture* texture = engine::TextureCache::shared().addImage(file);
    if (!texture) return;
    setTexture(texture);
    // Must follow setTexture, whose content size gives the render target its width and height.
    initRenderer();
    resetScrollOffset();
    stopScroll();
    render(0);
}

void ScrolledTextureLayer::setTexture(engine::Texture* texture) {
    texture_ = texture;
    if (texture) setContentSize(texture->contentSize());
}

void ScrolledTextureLayer::initRenderer() {
    if (renderer_) {
        renderer_->removeFromParent();
        renderer_ = nullptr;
    }
    const engine::Size& size = getContentSize();
    engine::RenderTarget* renderer = engine::RenderTarget::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                                                  engine::RenderTarget::PixelFormat::RGBA8888, 16);
    if (!renderer) return;
    renderer->setPosition(0, 0);
    addChild(renderer);
    renderer_ = renderer;
}

// A duration of 0 or below scrolls until stopScroll. The offset is kept, so a restart goes on from
// where it stood.
void ScrolledTextureLayer::startScroll(float duration) {
    elapsed_ = 0;
    duration_ = duration;
    schedule(&ScrolledTextureLayer::scroll);
}

void ScrolledTextureLayer::stopScroll() {
    duration_ = 0;
    elapsed_ = 0;
    unschedule(&ScrolledTextureLayer::scroll);
}

engine::Vec2 ScrolledTextureLayer::getBaseOffsetForLoop() const {
    if (speed_ > 0 && texture_) {
        const engine::Size size = texture_->contentSize();
        return engine::Vec2(size.width, size.height);
    }
    return engine::Vec2(0, 0);
}

std::vector<ScrolledTextureLayer::RenderData> ScrolledTextureLayer::createDataForRendering() const {
    const float t = texture_ ? texture_->contentSize().width : 0.0f;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    float ox = offset_.x;
    const float oy = offset_.y;
    if (ox >= 0 && ox + w <= t) return {RenderData{engine::Rect(ox, oy, w, h), engine::Vec2(0, 0)}};
    // Backwards the offset runs below 0: count it from the picture's right end.
    if (getBaseOffsetForLoop().x <= 0) ox = t - std::fabs(ox);
    // With picture and layer both 100 wide, offset 30 gives 70 from x 30, then 30 from x 0 placed
    // at 70. Backwards, -30 becomes 70, and the slices are 30 and 70 wide.
    const float first = t - ox;
    return {RenderData{engine::Rect(ox, oy, first, h), engine::Vec2(0, 0)},
            RenderData{engine::Rect(0, oy, w - first, h), engine::Vec2(first, 0)}};
}

void ScrolledTextureLayer::render(float) {
    if (!renderer_ || !texture_) return;
    renderer_->beginWithClear(0, 0, 0, 0);
    for (const RenderData& slice : createDataForRendering()) {
        renderer_->drawTexture(texture_.get(), slice.source, slice.position);
    }
    renderer_->end();
}

void ScrolledTextureLayer::updateScrollOffset(float dt) {
    const float t = texture_ ? texture_->contentSize().width : 0.0f;
    const float w = getContentSize().width;
    // Speed counts per thirtieth of a second: speed 2 moves the offset by 60 in one second.
    offset_.x += speed_ * dt * 30.0f;
    if (speed_ > 0) {
        if (offset_.x > t) offset_.x = 0;
    } else if (offset_.x < -w) {
        // The offset -w is drawn as t - w, so the jump carries on the same picture.
        offset_.x = t - w;
    }
}

void ScrolledTextureLayer::scroll(float dt) {
    if (duration_ > 0) {
        elapsed_ += dt;
        // Duration 1 with ticks of 0.4 stops on the third, at 1.2, without drawing; the last frame
        // stays.
        if (elapsed_ >= duration_) {
            stopScroll();
            return;
        }
    }
    if (speed_ == 0) {
        stopScroll();
        return;
    }
    render(dt);
    updateScrollOffset(dt);
}
