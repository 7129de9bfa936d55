#include "engine/ui/MenuCallback.h"

#include "engine/core/Guard.h"

namespace engine {

void MenuCallback::operator()(RefObject* sender) const {
    if (!fn_) return;
    RetainGuard target(target_);
    Fn fn = fn_;  // the call may replace the binding that holds this callback
    fn(sender);
}

}  // namespace engine
