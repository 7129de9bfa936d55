#pragma once

#include "app/widgets/BarLayer.h"
#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {
class ClipNode;
class ColorLayer;
class Sprite;
class SpriteFrame;
}  // namespace engine

// A value bar drawn with 9-slice pictures: a background (tag 220) and, clipped to 9-slice
// stencils, a coloured fill (tag 200) over a coloured lag (tag 210) that shrinks after it.
// Behind a fill that is not empty the lag settles one point short of it and its per-frame
// update keeps running (hidden by the fill, so harmless); it stops once the lag reaches 0.
class SpriteBarScale9 : public BarLayer {
public:
    static constexpr int kBackgroundTag = 220;
    static constexpr int kBarColorTag = 200;
    static constexpr int kLagColorTag = 210;

    // The picture of `sprite` with the insets, placed and sized by `frame`; the fill sits
    // margin inside the frame ((6, 4) when both sides are 0). Null without a sprite.
    static SpriteBarScale9* createWithScale9Sprite(engine::Sprite* sprite, const engine::Rect& insets,
                                                   const engine::Rect& frame, const engine::Size& margin);
    ~SpriteBarScale9() override;

    virtual bool initWithScale9Sprite(engine::Sprite* sprite, const engine::Rect& insets, const engine::Rect& frame,
                                      const engine::Size& margin);
    void setupForScale9Sprite(engine::Sprite* sprite, const engine::Rect& insets, const engine::Rect& frame,
                              const engine::Size& margin);
    virtual engine::ClipNode* createBarNode(const engine::Rect& rect, const engine::Size& margin);
    virtual engine::ClipNode* createAnimationBarNode();
    virtual void setBarSprite(engine::SpriteFrame* frame);
    virtual void updateBarNode();
    virtual void updateAnimationBar();
    virtual const engine::Rect& getScale9Insets() const { return insets_; }
    virtual engine::SpriteFrame* getBarSprite() const { return barFrame_; }
    virtual engine::ClipNode* getBarNode() const { return barNode_; }
    virtual engine::ClipNode* getAnimationBarNode() const { return lagNode_; }
    virtual const engine::Rgb8& getBarColor() const { return barColor_; }
    virtual float getBarOpacity() const { return barOpacity_; }

    void updateCurrentValue(float value) override;
    void setBarColor(const engine::Rgb8& color, float opacity);
    void setAnimationBarColor(const engine::Rgb8& color, float opacity);
    // Only the width is taken; heights stay. The fill keeps its rate at the new length and
    // the lag starts there.
    void setBarSize(const engine::Size& size) override;

    void update(float dt) override;

private:
    engine::Rect insets_;
    engine::SpriteFrame* barFrame_ = nullptr;  // retained
    engine::ClipNode* barNode_ = nullptr;      // retained
    engine::ClipNode* lagNode_ = nullptr;      // retained
    engine::Rgb8 barColor_{0, 0, 255};
    float barOpacity_ = 200;
};
