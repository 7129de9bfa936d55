/*
 * Draws a value bar whose fill and lag are plain colour layers clipped by 9-slice stencils, so a
 * change of value resizes a stencil and leaves the colour layer alone. Set-up builds the
 * background, then the fill node, then the lag node, which copies its geometry from the fill node.
 * updateBarNode sets the fill stencil from the Percentage's rate and schedules update, which
 * narrows the lag stencil frame by frame. The full fill length kept in BarLayer links these steps:
 * createBarNode and setBarSize write it, updateBarNode scales it.
 */
#include "app/widgets/SpriteBarScale9.h"

#include <algorithm>

#include "app/widgets/Percentage.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/node/ColorLayer.h"

using engine::ClipNode;
using engine::ColorLayer;
using engine::NineSliceSprite;
using engine::Size;
using engine::Vec2;

namespace {

// Limited before the cast, because converting a float outside the byte's range is undefined
// behaviour; 300 becomes 255 and -5 becomes 0.
uint8_t opacityByte(float opacity) { return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, opacity))); }

NineSliceSprite* stencilOf(const ClipNode* node) { return dynamic_cast<NineSliceSprite*>(node->getStencil()); }

ColorLayer* colorLayerOf(const ClipNode* node, int tag) { return dynamic_cast<ColorLayer*>(node->getChildByTag(tag)); }

// Accepts null, so results of child lookups can be passed straight in.
void setWidth(engine::Node* node, float width) {
    if (node) node->setContentSize(Size(width, node->getContentSize().height));
}

}  // namespace

SpriteBarScale9* SpriteBarScale9::createWithScale9Sprite(engine::Sprite* sprite, const engine::Rect& insets,
                                                         const engine::Rect& frame, const Size& margin) {
    auto* created = new SpriteBarScale9();
    if (!created->initWithScale9Sprite(sprite, insets, frame, margin)) {
        created->release();
        return nullptr;
    }
    return engine::autoreleased(created);
}

SpriteBarScale9::~SpriteBarScale9() {
    engine::safeRelease(barFrame_);
    engine::safeRelease(barNode_);
    engine::safeRelease(lagNode_);
}

bool SpriteBarScale9::initWithScale9Sprite(engine::Sprite* sprite, const engine::Rect& insets,
                                           const engine::Rect& frame, const Size& margin) {
    if (!BarLayer::init() || !sprite) return false;
    // The colour and opacity must be set before the set-up call, since createBarNode reads them
    // for the fill's colour layer.
    barColor_ = engine::Rgb8{0, 0, 255};
    barOpacity_ = 200;
    setupForScale9Sprite(sprite, insets, frame, margin);
    return true;
}

void SpriteBarScale9::setBarSprite(engine::SpriteFrame* frame) { engine::assignRetained(barFrame_, frame); }

void SpriteBarScale9::setupForScale9Sprite(engine::Sprite* sprite, const engine::Rect& insets,
                                           const engine::Rect& frame, const Size& margin) {
    setPosition(frame.origin);
    setContentSize(frame.size);
    insets_ = insets;
    // Only the texture and its rectangle are taken from the sprite; the frame made from them is
    // shared by the background and both stencils.
    setBarSprite(engine::SpriteFrame::create(sprite->getTexture(), sprite->getTextureRect()));
    // The default applies only when both sides are 0; a margin of (0, 4) is used as given.
    const Size fillMargin = (margin.width == 0 && margin.height == 0) ? Size(6, 4) : margin;

    // Set-up can run again on a live bar, so the old background and, below, the old nodes are
    // taken out before new ones are added.
    removeChildByTag(kBackgroundTag);
    NineSliceSprite* background = NineSliceSprite::createWithSpriteFrame(barFrame_, insets_);
    // An empty 9-slice sprite stands in when none can be made from the frame, so the calls that
    // follow have an object to work on. Both stencils do the same.
    if (!background) background = NineSliceSprite::create();
    background->setAnchorPoint(Vec2(0, 0));
    background->setPosition(Vec2());
    background->setPreferredSize(getContentSize());
    addChild(background, 0, kBackgroundTag);

    // Detached while the member still points to the old node; the assignments below replace that
    // pointer.
    if (barNode_) barNode_->removeFromParent();
    if (lagNode_) lagNode_->removeFromParent();
    // This has to come before the lag node, which reads its placement, stencil and colour layer
    // from barNode_.
    engine::assignRetained(barNode_, createBarNode(engine::Rect(Vec2(), getContentSize()), fillMargin));
    engine::assignRetained(lagNode_, createAnimationBarNode());
    addChild(lagNode_, 1);
    addChild(barNode_, 2);
}

ClipNode* SpriteBarScale9::createBarNode(const engine::Rect& rect, const Size& margin) {
    ClipNode* node = ClipNode::create();
    node->setAnchorPoint(Vec2(0, 0));
    node->setPosition(rect.origin);
    node->setContentSize(rect.size);
    node->setInverted(false);
    node->setAlphaThreshold(0.01f);

    NineSliceSprite* stencil = NineSliceSprite::createWithSpriteFrame(barFrame_, insets_);
    if (!stencil) stencil = NineSliceSprite::create();
    stencil->setAnchorPoint(Vec2(0, 0));
    // The margin is the total for both sides, so half of it goes before the fill. A 100 x 20 bar
    // with margin (6, 4) puts the stencil at (3, 2) with a size of 94 x 16.
    stencil->setPosition(rect.origin.x + margin.width / 2, rect.origin.y + margin.height / 2);
    const Size fill(rect.size.width - margin.width, rect.size.height - margin.height);
    stencil->setPreferredSize(fill);
    // Kept as the length at rate 1, because the stencil's own width will follow the value from now
    // on.
    setMaxPreferredSize(fill);
    node->setStencil(stencil);

    // The colour covers the whole rectangle; the stencil alone decides how much of it shows.
    ColorLayer* color = ColorLayer::create(engine::Rgba8{barColor_.r, barColor_.g, barColor_.b, opacityByte(barOpacity_)},
                                           rect.size.width, rect.size.height);
    color->setAnchorPoint(Vec2(0, 0));
    color->setPosition(rect.origin);
    node->addChild(color, 0, kBarColorTag);
    return node;
}

ClipNode* SpriteBarScale9::createAnimationBarNode() {
    ClipNode* node = ClipNode::create();
    node->setAnchorPoint(barNode_->getAnchorPoint());
    node->setPosition(barNode_->getPosition());
    node->setContentSize(barNode_->getContentSize());
    node->setInverted(barNode_->isInverted());
    node->setAlphaThreshold(barNode_->getAlphaThreshold());

    const NineSliceSprite* barStencil = stencilOf(barNode_);
    NineSliceSprite* stencil = NineSliceSprite::createWithSpriteFrame(barFrame_, insets_);
    if (!stencil) stencil = NineSliceSprite::create();
    stencil->setAnchorPoint(barStencil->getAnchorPoint());
    stencil->setPosition(barStencil->getPosition());
    // The lag starts with no width, so the first value shown has no lost part behind it.
    stencil->setPreferredSize(Size(0, barStencil->getPreferredSize().height));
    node->setStencil(stencil);

    const ColorLayer* barColor = colorLayerOf(barNode_, kBarColorTag);
    // The lag is white at first and takes the fill's opacity.
    ColorLayer* color = ColorLayer::create(engine::Rgba8{255, 255, 255, barColor->getOpacity()},
                                           barColor->getContentSize().width, barColor->getContentSize().height);
    color->setAnchorPoint(barColor->getAnchorPoint());
    color->setPosition(barColor->getPosition());
    node->addChild(color, 0, kLagColorTag);
    node->setVisible(false);
    return node;
}

void SpriteBarScale9::updateCurrentValue(float value) {
    BarLayer::updateCurrentValue(value);
    updateBarNode();
}

void SpriteBarScale9::updateBarNode() {
    NineSliceSprite* stencil = stencilOf(barNode_);
    // With a full length of 94 and a rate of 0.5 the stencil becomes 47 wide.
    const float width = getMaxPreferredSize().width * getPercentage()->getRate();
    stencil->setPreferredSize(Size(width, getMaxPreferredSize().height));
    // An empty fill hides only its own node and returns. An update that is already scheduled goes
    // on and lets the lag run down to 0.
    if (width <= 0) {
        barNode_->setVisible(false);
        return;
    }
    barNode_->setVisible(true);
    lagNode_->setVisible(true);
    scheduleUpdate();
}

void SpriteBarScale9::update(float) { updateAnimationBar(); }

void SpriteBarScale9::updateAnimationBar() {
    NineSliceSprite* lag = stencilOf(lagNode_);
    const float bar = stencilOf(barNode_)->getPreferredSize().width;
    // A lag shorter than the fill, as after a gain, is first raised to the fill's width.
    float width = std::max(lag->getPreferredSize().width, bar);
    float gap = width - bar;
    if (gap <= 0.1f) gap = 0;
    // Each frame takes a fifth of the gap plus one point: a lag of 94 over a fill of 47 loses 9.4
    // + 1 and becomes 83.6. The fixed point is what brings the width to 0 or below when the fill
    // is empty, which the stop condition needs.
    width -= gap * 0.2f + 1;
    lag->setPreferredSize(Size(width, lag->getPreferredSize().height));
    if (width <= 0) {
        lagNode_->setVisible(false);
        unscheduleUpdate();
    }
}

void SpriteBarScale9::setBarColor(const engine::Rgb8& color, float opacity) {
    // Stored as well as applied, so a later set-up builds the new fill in the same colour.
    barColor_ = color;
    barOpacity_ = opacity;
    if (ColorLayer* layer = colorLayerOf(barNode_, kBarColorTag)) {
        layer->setColor(color);
        layer->setOpacity(opacityByte(opacity));
    }
}

// Changes only the existing layer and stores nothing: a later set-up makes the lag white again, so
// the colour has to be set after it.
void SpriteBarScale9::setAnimationBarColor(const engine::Rgb8& color, float opacity) {
    if (ColorLayer* layer = colorLayerOf(lagNode_, kLagColorTag)) {
        layer->setColor(color);
        layer->setOpacity(opacityByte(opacity));
    }
}

// The margin must be read before the nodes are resized, as it is the difference between the old
// node width and the old fill length. A bar of 100 with a fill of 94 has a margin of 6, so a new
// width of 200 gives a fill of 194.
void SpriteBarScale9::setBarSize(const Size& size) {
    const float width = size.width;
    // Both stencils follow the value, so the fill margin comes from the full fill length.
    const float margin = barNode_->getContentSize().width - getMaxPreferredSize().width;
    setWidth(getChildByTag(kBackgroundTag), width);
    for (ClipNode* node : {barNode_, lagNode_}) {
        setWidth(node, width);
        setWidth(colorLayerOf(node, node == barNode_ ? kBarColorTag : kLagColorTag), width);
    }
    setMaxPreferredSize(Size(width - margin, getMaxPreferredSize().height));
    // The fill is redrawn from the rate at the new length; a lag of the old length would be
    // meaningless, so it starts at the new fill.
    updateBarNode();
    NineSliceSprite* lag = stencilOf(lagNode_);
    lag->setPreferredSize(Size(stencilOf(barNode_)->getPreferredSize().width, lag->getPreferredSize().height));
}
