#pragma once

#include <vector>

#include "engine/node/Layer.h"
#include "engine/ui/ControlCallback.h"
#include "engine/ui/ControlEvent.h"

namespace engine {

// The base of buttons, sliders, switches and edit boxes: enabled, selected and
// highlighted states, a touch priority (default 0) and the targets of its events.
// Anchor (0.5, 0.5) used for positioning, content size 0 until a subclass sizes it.
//
// It registers as a swallowing targeted handler on enter and takes a touch only when it
// and all its ancestors are visible, it is enabled, and the touch is inside its box. The
// base tracks a press: touch-down, drag-enter/exit/inside/outside while it moves, then
// touch-up-inside or touch-up-outside, or cancel; a press whose claim the dispatcher
// dropped without a cancel is forgotten at the next touch. Several actions on one event fire in
// the order they were added; each is called with (sender, event) while guards hold the
// control and the action's target.
class Control : public Layer {
public:
    enum class State { NORMAL, HIGHLIGHTED, DISABLED, SELECTED };

    static Control* create();
    bool init() override;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // Disabled over selected over highlighted over normal.
    State state() const;

    // The touch in this control's space, and whether it falls inside its box.
    Vec2 touchLocation(const Touch* touch) const;
    bool isTouchInside(const Touch* touch) const;
    // Visible with all ancestors, enabled and the touch inside.
    bool acceptsTouch(const Touch* touch) const;

    void addTarget(ControlCallback action, ControlEventMask events);
    template <class T, class C>
    void addTarget(T* target, void (C::*method)(RefObject*, ControlEvent), ControlEventMask events) {
        addTarget(ControlCallback(target, method), events);
    }
    // Removes the target's actions for those events.
    void removeTarget(RefObject* target, ControlEventMask events);
    bool hasActionsFor(ControlEvent event) const;

    // Calls the actions of each event of the mask, in event order, then add order.
    void sendActionsForControlEvents(ControlEventMask events);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    // Called whenever enabled, selected or highlighted changes, for subclasses to redraw.
    virtual void needsLayout() {}
    bool isPushed() const { return pushed_; }
    // A tracked press whose touch the dispatcher no longer routes here (its claim was
    // dropped by a removal or re-registration, with no cancel): the press is over.
    bool pressWasDropped(bool tracking) const;

private:
    struct Binding {
        ControlCallback action;
        ControlEventMask events;
    };
    void send(ControlEvent event);

    std::vector<Binding> bindings_;  // add order
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool pushed_ = false;  // a press is being tracked
};

}  // namespace engine
