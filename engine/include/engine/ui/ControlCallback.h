#pragma once

#include "engine/ui/ControlEvent.h"
#include "engine/ui/TargetCallback.h"

namespace engine {

// What a control calls for an event, given the control as sender and the event.
using ControlCallback = TargetCallback<RefObject*, ControlEvent>;

}  // namespace engine
