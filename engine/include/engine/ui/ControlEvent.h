#pragma once

namespace engine {

// Events a control sends; values are bits so one target can listen to several.
enum class ControlEvent : unsigned {
    TOUCH_DOWN = 1u << 0,
    DRAG_INSIDE = 1u << 1,
    DRAG_OUTSIDE = 1u << 2,
    DRAG_ENTER = 1u << 3,
    DRAG_EXIT = 1u << 4,
    TOUCH_UP_INSIDE = 1u << 5,
    TOUCH_UP_OUTSIDE = 1u << 6,
    TOUCH_CANCEL = 1u << 7,
    VALUE_CHANGED = 1u << 8,
};

// A set of ControlEvent bits.
using ControlEventMask = unsigned;

constexpr ControlEventMask eventBit(ControlEvent e) { return static_cast<ControlEventMask>(e); }
constexpr ControlEventMask operator|(ControlEvent a, ControlEvent b) { return eventBit(a) | eventBit(b); }
constexpr ControlEventMask operator|(ControlEventMask a, ControlEvent b) { return a | eventBit(b); }
constexpr bool hasEvent(ControlEventMask mask, ControlEvent e) { return (mask & eventBit(e)) != 0; }

// "touchUpInside" and the other names scene files use; nullptr for an unknown value.
const char* controlEventName(ControlEvent e);
// False for an unknown name.
bool parseControlEvent(const char* name, ControlEvent* out);

}  // namespace engine
