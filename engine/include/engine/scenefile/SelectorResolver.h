#pragma once

#include <string>

#include "engine/scenefile/KeyframeCallback.h"
#include "engine/ui/ControlCallback.h"
#include "engine/ui/MenuCallback.h"

namespace engine {

class RefObject;

// Implemented by the owner or root of a scene file to bind callbacks by name. The
// reader asks the selector's target; an empty answer means the name is unknown
// (logged, and the node keeps no callback).
class SelectorResolver {
public:
    virtual ~SelectorResolver() = default;

    virtual MenuCallback onResolveCCBCCMenuItemSelector(RefObject* target, const std::string& name) = 0;
    virtual ControlCallback onResolveCCBCCControlSelector(RefObject* target, const std::string& name) = 0;
    // Callback keyframes of the timelines; none by default.
    virtual KeyframeCallback onResolveCCBCCCallFuncSelector(RefObject* target, const std::string& name);
};

}  // namespace engine
