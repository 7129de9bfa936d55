/*
 * Turns touches into control events and sends them to bound actions, while tracking the flags that
 * decide the visible state. A press starts only on an enabled, visible control; moves then send
 * drag events, and an end or cancel closes the press. The pushed flag marks a press in progress,
 * and the highlight flag tells whether the touch was last inside. Each flag setter requests a
 * layout, so subclasses can redraw for the new state.
 */
#include "engine/ui/Control.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/TypeName.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
// Also sets the order in which events go out when a mask holds several.
constexpr ControlEvent kAllEvents[] = {
    ControlEvent::TOUCH_DOWN,      ControlEvent::DRAG_INSIDE,      ControlEvent::DRAG_OUTSIDE,
    ControlEvent::DRAG_ENTER,      ControlEvent::DRAG_EXIT,        ControlEvent::TOUCH_UP_INSIDE,
    ControlEvent::TOUCH_UP_OUTSIDE, ControlEvent::TOUCH_CANCEL,    ControlEvent::VALUE_CHANGED,
};
}  // namespace

Control* Control::create() { return createWith<Control>(); }

bool Control::init() {
    if (!Layer::init()) return false;
    setIgnoresAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size());
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    selected_ = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    needsLayout();
}

Control::State Control::state() const {
    // The order is the priority: a control that is both disabled and selected reports disabled.
    if (!enabled_) return State::DISABLED;
    if (selected_) return State::SELECTED;
    if (highlighted_) return State::HIGHLIGHTED;
    return State::NORMAL;
}

Vec2 Control::touchLocation(const Touch* touch) const { return convertTouchToNodeSpace(touch); }

bool Control::isTouchInside(const Touch* touch) const {
    return Rect(Vec2(), getContentSize()).containsPoint(touchLocation(touch));
}

bool Control::acceptsTouch(const Touch* touch) const {
    // A hidden ancestor hides this control too, so the whole parent chain is checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return enabled_ && isTouchInside(touch);
}

void Control::addTarget(ControlCallback action, ControlEventMask events) {
    if (!action || events == 0) return;
    bindings_.push_back(Binding{std::move(action), events});
}

void Control::removeTarget(RefObject* target, ControlEventMask events) {
    // Takes away only the given events: a binding for touch down and touch cancel keeps touch
    // cancel when touch down is removed. It is erased once no event is left.
    for (auto& b : bindings_)
        if (b.action.target() == target) b.events &= ~events;
    bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(), [](const Binding& b) { return b.events == 0; }),
                    bindings_.end());
}

bool Control::hasActionsFor(ControlEvent event) const {
    for (const auto& b : bindings_)
        if (hasEvent(b.events, event)) return true;
    return false;
}

void Control::sendActionsForControlEvents(ControlEventMask events) {
    // An action may drop the last outside reference to this control while the loop still needs it.
    RetainGuard self(this);
    for (ControlEvent e : kAllEvents)
        if (hasEvent(events, e)) send(e);
}

void Control::send(ControlEvent event) {
    Journal::shared().record("ui", "controlEvent",
                             {{"control", typeNameOf(this)}, {"tag", std::to_string(getTag())},
                              {"event", controlEventName(event)}});
    // Actions may add or remove bindings while they run.
    std::vector<ControlCallback> actions;
    // Working from a copy also means that a binding removed by an earlier action still runs this
    // time, and an added one waits for the next event.
    for (const auto& b : bindings_)
        if (hasEvent(b.events, event)) actions.push_back(b.action);
    for (const auto& action : actions) action(this, event);
}

bool Control::pressWasDropped(bool tracking) const {
    return tracking && !TouchDispatcher::shared().isClaiming(this);
}

bool Control::onTouchBegan(Touch* touch) {
    // If the dispatcher dropped the claim without an end or cancel, the old press would make the
    // control refuse every new touch, so it is cleared first.
    if (pressWasDropped(pushed_)) {
        pushed_ = false;
        setHighlighted(false);
    }
    if (pushed_ || !acceptsTouch(touch)) return false;
    RetainGuard self(this);
    pushed_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(eventBit(ControlEvent::TOUCH_DOWN));
    return true;
}

void Control::onTouchMoved(Touch* touch) {
    if (!pushed_) return;
    // A control disabled or selected during a press loses its highlight and sends no drag events,
    // but the press stays open until it ends or is cancelled.
    if (!enabled_ || selected_) {
        if (highlighted_) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // Compares the new position with the highlight left by the last one. A touch that leaves,
    // moves outside and returns sends DRAG_EXIT, DRAG_OUTSIDE and then DRAG_ENTER.
    if (inside && !highlighted_) {
        setHighlighted(true);
        sendActionsForControlEvents(eventBit(ControlEvent::DRAG_ENTER));
    } else if (inside) {
        sendActionsForControlEvents(eventBit(ControlEvent::DRAG_INSIDE));
    } else if (highlighted_) {
        setHighlighted(false);
        sendActionsForControlEvents(eventBit(ControlEvent::DRAG_EXIT));
    } else {
        sendActionsForControlEvents(eventBit(ControlEvent::DRAG_OUTSIDE));
    }
}

void Control::onTouchEnded(Touch* touch) {
    if (!pushed_) return;
    RetainGuard self(this);
    // The press is closed before the actions run, so they see a control that is no longer pushed
    // or highlighted.
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(
        eventBit(isTouchInside(touch) ? ControlEvent::TOUCH_UP_INSIDE : ControlEvent::TOUCH_UP_OUTSIDE));
}

void Control::onTouchCancelled(Touch*) {
    if (!pushed_) return;
    RetainGuard self(this);
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(eventBit(ControlEvent::TOUCH_CANCEL));
}

}  // namespace engine
