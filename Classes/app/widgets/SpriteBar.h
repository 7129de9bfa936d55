#pragma once

#include "app/widgets/BarLayer.h"
#include "engine/core/Geometry.h"

namespace engine {
class ColorLayer;
class Sprite;
}  // namespace engine

// A value bar drawn with sprites: a frame (z 13) over a value sprite stretched to the rate
// (z 12) and a lag sprite (z 11) that keeps showing the part just lost and shrinks after
// the value, over a half-transparent white background (tag 10). The given sprites are
// only read: the bar makes its own from their pictures.
class SpriteBar : public BarLayer {
public:
    static constexpr int kBackgroundTag = 10;

    // Null without a bar or a value sprite. A lag sprite may be null: the value picture tinted
    // grey then shows the lag. adjust widens (or, negative, narrows) the fill on each side.
    static SpriteBar* createWithSprite(engine::Sprite* bar, engine::Sprite* value, engine::Sprite* lag,
                                       const engine::Rect& rect, const engine::Size& adjust);
    // The bar rectangle is the bar sprite's content size at the origin.
    static SpriteBar* createWithSprite(engine::Sprite* bar, engine::Sprite* value, engine::Sprite* lag,
                                       const engine::Size& adjust);
    ~SpriteBar() override;

    // Redraws the value; the lag then follows frame by frame.
    void updateCurrentValue(float value) override;
    virtual bool initWithSprite(engine::Sprite* bar, engine::Sprite* value, engine::Sprite* lag,
                                const engine::Rect& rect, const engine::Size& adjust);
    virtual void initSubLayers(engine::Sprite* bar, engine::Sprite* value, engine::Sprite* lag);
    virtual void initSprites(engine::Sprite* value, engine::Sprite* lag);
    virtual void updateBarNode();
    virtual void updateAnimationNode();
    virtual engine::Sprite* getBarSprite() const { return barSprite_; }
    virtual engine::Sprite* getValueSprite() const { return valueSprite_; }
    virtual engine::Sprite* getAnimationSprite() const { return lagSprite_; }
    virtual engine::ColorLayer* getBGColorLayer() const { return background_; }
    virtual const engine::Rect& getBarRect() const { return barRect_; }
    virtual const engine::Size& getAdjustSize() const { return adjust_; }

    // New pictures for the value and lag sprites, keeping their placement.
    void setValueSprite(engine::Sprite* value, engine::Sprite* lag);

    void update(float dt) override;

private:
    engine::Sprite* barSprite_ = nullptr;    // retained, as the others
    engine::Sprite* valueSprite_ = nullptr;
    engine::Sprite* lagSprite_ = nullptr;
    engine::ColorLayer* background_ = nullptr;
    engine::Rect barRect_;
    engine::Size adjust_;
};
