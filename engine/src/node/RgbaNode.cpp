/*
 * Gives nodes a colour and opacity that pass down the tree. Each node keeps its own value and a
 * displayed one, the own value multiplied by what the parent passes on; setters refresh the
 * displayed value and recurse while cascading is on. A parent that is absent, of another kind or
 * not cascading counts as white and 255.
 */
#include "engine/node/RgbaNode.h"

#include "engine/node/DrawRecorder.h"

namespace engine {

namespace {
// 255 leaves a value as it is; 128 by 128 gives 16384 / 255 = 64. The product is an int, so it
// cannot overflow.
uint8_t scaled(uint8_t value, uint8_t by) { return static_cast<uint8_t>(value * by / 255); }
}  // namespace

RgbaNode* RgbaNode::create() { return createWith<RgbaNode>(); }

bool RgbaNode::init() { return Node::init(); }

uint8_t RgbaNode::parentOpacity() const {
    auto* parent = (getParent() ? getParent()->asRgbaNode() : nullptr);
    return parent && parent->cascadeOpacity_ ? parent->displayedOpacity_ : 255;
}

Rgb8 RgbaNode::parentColor() const {
    auto* parent = (getParent() ? getParent()->asRgbaNode() : nullptr);
    return parent && parent->cascadeColor_ ? parent->displayedColor_ : colors::white;
}

void RgbaNode::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parentOpacity());
}

void RgbaNode::setColor(const Rgb8& color) {
    color_ = color;
    updateDisplayedColor(parentColor());
}

void RgbaNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = scaled(opacity_, parentOpacity);
    // The walk stops here when cascading is off, so the children keep the values they had.
    if (!cascadeOpacity_) return;
    for (Node* child : getChildren())
        if (RgbaNode* c = child->asRgbaNode()) c->updateDisplayedOpacity(displayedOpacity_);
}

void RgbaNode::updateDisplayedColor(const Rgb8& parentColor) {
    displayedColor_ = Rgb8{scaled(color_.r, parentColor.r), scaled(color_.g, parentColor.g),
                           scaled(color_.b, parentColor.b)};
    if (!cascadeColor_) return;
    for (Node* child : getChildren())
        if (RgbaNode* c = child->asRgbaNode()) c->updateDisplayedColor(displayedColor_);
}

void RgbaNode::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    // Turning it off hands the children back their own opacity.
    const uint8_t passed = on ? displayedOpacity_ : 255;
    for (Node* child : getChildren())
        if (RgbaNode* c = child->asRgbaNode()) c->updateDisplayedOpacity(passed);
}

void RgbaNode::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    const Rgb8 passed = on ? displayedColor_ : colors::white;
    for (Node* child : getChildren())
        if (RgbaNode* c = child->asRgbaNode()) c->updateDisplayedColor(passed);
}

void RgbaNode::addChild(Node* child, int z, int tag) {
    // Asked before the base call, which sets the parent: afterwards a refused child that already
    // belonged here would look like an adopted one.
    const bool adopt = child && !child->getParent() && child != this;
    Node::addChild(child, z, tag);
    // onEnter may already have moved the child elsewhere.
    if (!adopt || child->getParent() != this) return;
    if (RgbaNode* c = child->asRgbaNode()) {
        if (cascadeOpacity_) c->updateDisplayedOpacity(displayedOpacity_);
        if (cascadeColor_) c->updateDisplayedColor(displayedColor_);
    }
}

void RgbaNode::draw(DrawRecorder* recorder, const AffineTransform& toWorld) {
    recorder->add(this, className(), toWorld, displayedOpacity_);
}

}  // namespace engine
