/*
 * Shows an on or off state with a thumb and matching pictures, and changes it by a tap or a drag.
 * onTouchMoved() only notes that the finger moved; the choice is made in onTouchEnded(), which
 * calls setOn() to store the state, lay out the parts and send VALUE_CHANGED.
 */
#include "engine/ui/Switch.h"

#include "engine/core/Guard.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/Touch.h"

namespace engine {

Switch* Switch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel, Node* offLabel) {
    auto* control = new Switch();
    if (!control->initWithSprites(mask, on, off, thumb, onLabel, offLabel)) {
        control->release();
        return nullptr;
    }
    return autoreleased(control);
}

bool Switch::initWithSprites(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel, Node* offLabel) {
    if (!mask || !on || !off || !thumb || !Control::init()) return false;
    mask_ = mask;
    onSprite_ = on;
    offSprite_ = off;
    thumb_ = thumb;
    onLabel_ = onLabel;
    offLabel_ = offLabel;
    setContentSize(mask->getContentSize());
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    // All parts are centred on the mask and added in this order, the thumb last. The two labels
    // are optional, so null entries are skipped.
    for (Node* part : {static_cast<Node*>(mask), static_cast<Node*>(on), static_cast<Node*>(off), onLabel, offLabel,
                       static_cast<Node*>(thumb)}) {
        if (!part) continue;
        part->setPosition(centre);
        addChild(part);
    }
    layOut();
    return true;
}

void Switch::setOn(bool on, bool animated) {
    (void)animated;
    on_ = on;
    layOut();
    sendActionsForControlEvents(eventBit(ControlEvent::VALUE_CHANGED));
}

// The thumb sits on the right when on; only the pictures and caption of the state show.
void Switch::layOut() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // The thumb's centre is a quarter of the width from its side: on a switch 80 wide it stands at
    // 60 when on and at 20 when off.
    thumb_->setPosition(on_ ? w * 0.75f : w * 0.25f, h / 2);
    onSprite_->setVisible(on_);
    offSprite_->setVisible(!on_);
    if (onLabel_) onLabel_->setVisible(on_);
    if (offLabel_) offLabel_->setVisible(!on_);
}

bool Switch::onTouchBegan(Touch* touch) {
    if (pressWasDropped(tracking_)) {
        tracking_ = false;
        setHighlighted(false);
    }
    if (tracking_ || !acceptsTouch(touch)) return false;
    tracking_ = true;
    moved_ = false;
    setHighlighted(true);
    return true;
}

void Switch::onTouchMoved(Touch* touch) {
    // There is no threshold: any difference from the start makes this a drag, even if the finger
    // later returns.
    if (tracking_ && touch->location() != touch->startLocation()) moved_ = true;
}

void Switch::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    RetainGuard self(this);
    tracking_ = false;
    setHighlighted(false);
    // A tap flips the state, while a drag takes the half it ends in: on a width of 80, x = 50
    // gives on and x = 40 gives off. A drag may end in the old state, and the event is still sent.
    setOn(moved_ ? touchLocation(touch).x > getContentSize().width / 2 : !on_, true);
}

// The state is untouched, since it changes only when a touch ends.
void Switch::onTouchCancelled(Touch*) {
    tracking_ = false;
    setHighlighted(false);
}

}  // namespace engine
