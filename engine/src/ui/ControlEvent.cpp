/*
 * Translates control events to text names and back through one table, so the two directions agree.
 */
#include "engine/ui/ControlEvent.h"

#include <cstring>

namespace engine {

namespace {
struct EventName {
    ControlEvent event;
    const char* name;
};
constexpr EventName kNames[] = {
    {ControlEvent::TOUCH_DOWN, "touchDown"},           {ControlEvent::DRAG_INSIDE, "dragInside"},
    {ControlEvent::DRAG_OUTSIDE, "dragOutside"},       {ControlEvent::DRAG_ENTER, "dragEnter"},
    {ControlEvent::DRAG_EXIT, "dragExit"},             {ControlEvent::TOUCH_UP_INSIDE, "touchUpInside"},
    {ControlEvent::TOUCH_UP_OUTSIDE, "touchUpOutside"}, {ControlEvent::TOUCH_CANCEL, "touchCancel"},
    {ControlEvent::VALUE_CHANGED, "valueChanged"},
};
}  // namespace

const char* controlEventName(ControlEvent e) {
    for (const auto& n : kNames)
        if (n.event == e) return n.name;
    // A value outside the table has no name, and the caller gets null.
    return nullptr;
}

// The whole name must match, including case. The name must not be null, and the output is left
// untouched when nothing matches.
bool parseControlEvent(const char* name, ControlEvent* out) {
    for (const auto& n : kNames) {
        if (std::strcmp(n.name, name) == 0) {
            *out = n.event;
            return true;
        }
    }
    return false;
}

}  // namespace engine
