/*
 * Draws a value bar from copies of the given sprites and animates the part just lost.
 * Initialisation stores the bar rectangle and adjustment, then builds the children, whose
 * placement depends on both. A new value goes to the Percentage first; updateBarNode then
 * stretches the value sprite to the resulting rate and schedules update, which shrinks the lag
 * sprite frame by frame until it reaches the value and the update unschedules itself.
 */
#include "app/widgets/SpriteBar.h"

#include <algorithm>

#include "app/widgets/Percentage.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/ColorLayer.h"

using engine::Sprite;
using engine::Vec2;

namespace {

const engine::Rgb8 kLagTint{128, 128, 128};

// Takes over only the texture, its rectangle and its rotation; scale, anchor and colour of the
// source are not copied, so callers set what they need.
Sprite* copyOf(const Sprite* picture) {
    Sprite* sprite = Sprite::create();
    sprite->initWithTexture(picture->getTexture(), picture->getTextureRect(), picture->isTextureRectRotated());
    return sprite;
}

// Re-initialises a live sprite with another picture; placement, scale, tag and z stay.
void repaint(Sprite* sprite, const Sprite* picture) {
    // Saved before the sprite is initialised again and restored after it, so that the position
    // keeps referring to the same point of the picture.
    const Vec2 anchor = sprite->getAnchorPoint();
    sprite->initWithTexture(picture->getTexture(), picture->getTextureRect(), picture->isTextureRectRotated());
    sprite->setAnchorPoint(anchor);
}

}  // namespace

SpriteBar* SpriteBar::createWithSprite(Sprite* bar, Sprite* value, Sprite* lag, const engine::Rect& rect,
                                       const engine::Size& adjust) {
    auto* created = new SpriteBar();
    if (!created->initWithSprite(bar, value, lag, rect, adjust)) {
        // The new object is still owned here, so a failed initialisation has to release it; on
        // success autoreleased hands it to the caller.
        created->release();
        return nullptr;
    }
    return engine::autoreleased(created);
}

SpriteBar* SpriteBar::createWithSprite(Sprite* bar, Sprite* value, Sprite* lag, const engine::Size& adjust) {
    // A null bar gives an empty rectangle here and is refused later by initWithSprite.
    const engine::Rect rect(Vec2(), bar ? bar->getContentSize() : engine::Size());
    return createWithSprite(bar, value, lag, rect, adjust);
}

SpriteBar::~SpriteBar() {
    engine::safeRelease(barSprite_);
    engine::safeRelease(valueSprite_);
    engine::safeRelease(lagSprite_);
    engine::safeRelease(background_);
}

bool SpriteBar::initWithSprite(Sprite* bar, Sprite* value, Sprite* lag, const engine::Rect& rect,
                               const engine::Size& adjust) {
    if (!BarLayer::init() || !bar || !value) return false;
    barRect_ = rect;
    adjust_ = adjust;
    setContentSize(bar->getContentSize());
    initSubLayers(bar, value, lag);
    return true;
}

// The background is added first but placed last, because its anchor, position and height come from
// the value sprite that initSprites makes.
void SpriteBar::initSubLayers(Sprite* bar, Sprite* value, Sprite* lag) {
    engine::ColorLayer* background = engine::ColorLayer::create(engine::Rgba8{255, 255, 255, 128});
    engine::assignRetained(background_, background);
    addChild(background_, 0, kBackgroundTag);

    engine::assignRetained(barSprite_, copyOf(bar));
    barSprite_->setAnchorPoint(Vec2(0, 0));
    barSprite_->setPosition(Vec2());
    addChild(barSprite_, 13);

    initSprites(value, lag);

    background_->setAnchorPoint(valueSprite_->getAnchorPoint());
    background_->setIgnoresAnchorPointForPosition(valueSprite_->ignoresAnchorPointForPosition());
    background_->setPosition(valueSprite_->getPosition());
    background_->setContentSize(
        engine::Size(getMaxPreferredSize().width, valueSprite_->boundingBox().size.height));
    // The Percentage is new and its rate still 0, so the value sprite starts hidden.
    updateBarNode();
}

void SpriteBar::initSprites(Sprite* value, Sprite* lag) {
    // The adjustment counts on both sides: a 100 x 20 rectangle with (-4, -2) gives a fill of 92 x
    // 16, starting 4 to the right of the rectangle's left edge.
    const engine::Size fill(barRect_.size.width + 2 * adjust_.width, barRect_.size.height + 2 * adjust_.height);
    setMaxPreferredSize(fill);

    engine::assignRetained(valueSprite_, copyOf(value));
    valueSprite_->setAnchorPoint(Vec2(0, 0));
    valueSprite_->setScaleX(value->getScaleX());
    valueSprite_->setScaleY(value->getScaleY());
    const float valueHeight = valueSprite_->getContentSize().height;
    valueSprite_->setPosition(barRect_.origin.x - adjust_.width,
                              barRect_.origin.y + (barRect_.size.height - valueHeight - adjust_.height) * 0.5f);
    addChild(valueSprite_, 12);

    // Without a lag picture the value picture is used, and the grey tint is what sets the two
    // apart.
    engine::assignRetained(lagSprite_, copyOf(lag ? lag : value));
    if (!lag) lagSprite_->setColor(kLagTint);
    lagSprite_->setAnchorPoint(valueSprite_->getAnchorPoint());
    lagSprite_->setPosition(valueSprite_->getPosition());
    addChild(lagSprite_, 11);
}

void SpriteBar::updateCurrentValue(float value) {
    BarLayer::updateCurrentValue(value);
    updateBarNode();
}

void SpriteBar::updateBarNode() {
    const float rate = getPercentage()->getRate();
    const float width = valueSprite_->getContentSize().width;
    // The scale is the wanted width over the picture's own width: a fill length of 92, a picture
    // 10 wide and a rate of 0.5 give 4.6. A picture without width gets 0 instead of a division by
    // zero.
    valueSprite_->setScaleX(width > 0 ? getMaxPreferredSize().width / width * rate : 0);
    // At zero only the value is hidden; the lag keeps its visibility so that it can still run
    // down.
    if (rate <= 0) {
        valueSprite_->setVisible(false);
    } else {
        valueSprite_->setVisible(true);
        lagSprite_->setVisible(true);
    }
    scheduleUpdate();
}

void SpriteBar::update(float) { updateAnimationNode(); }

void SpriteBar::updateAnimationNode() {
    if (!valueSprite_ || !lagSprite_) {
        unscheduleUpdate();
        return;
    }
    const float value = valueSprite_->getScaleX();
    // After a gain the lag would be shorter than the value, so it is lifted to the value and has
    // no gap to show.
    const float lag = std::max(lagSprite_->getScaleX(), value);
    float gap = lag - value;
    if (gap <= 0.1f) gap = 0;
    // Each frame takes 5% of the gap plus a fixed 0.2, all in scale units. With the value at 4.6
    // and the lag at 9.2 the new scale is 9.2 - 0.23 - 0.2 = 8.77. The fixed part makes the lag
    // arrive instead of only creeping closer.
    lagSprite_->setScaleX(lag - gap * 0.05f - 0.2f);
    if (gap == 0) {
        lagSprite_->setVisible(false);
        unscheduleUpdate();
    }
}

// Null pictures are tolerated: a null value leaves the value sprite as it is, and the lag is
// repainted only if either picture is given.
void SpriteBar::setValueSprite(Sprite* value, Sprite* lag) {
    if (valueSprite_ && value) repaint(valueSprite_, value);
    if (lagSprite_) {
        const Sprite* picture = lag ? lag : value;
        if (picture) {
            repaint(lagSprite_, picture);
            if (!lag) lagSprite_->setColor(kLagTint);
        }
    }
    // A new picture may have another height, so the background follows it; its width stays the
    // full fill length.
    if (background_ && valueSprite_)
        background_->setContentSize(
            engine::Size(getMaxPreferredSize().width, valueSprite_->boundingBox().size.height));
}
