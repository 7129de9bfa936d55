#include "engine/ui/ControlCallback.h"

#include "engine/core/Guard.h"

namespace engine {

void ControlCallback::operator()(RefObject* sender, ControlEvent event) const {
    if (!fn_) return;
    RetainGuard target(target_);
    Fn fn = fn_;  // the call may remove the binding that holds this callback
    fn(sender, event);
}

}  // namespace engine
