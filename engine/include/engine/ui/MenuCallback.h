#pragma once

#include "engine/ui/TargetCallback.h"

namespace engine {

// What a menu item calls when activated, given the item as sender.
using MenuCallback = TargetCallback<RefObject*>;

}  // namespace engine
