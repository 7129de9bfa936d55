#include "engine/scenefile/KeyframeCallback.h"

#include "engine/core/Guard.h"

namespace engine {

void KeyframeCallback::operator()(Node* node) const {
    if (!fn_) return;
    RetainGuard target(target_);
    Fn fn = fn_;
    fn(node);
}

}  // namespace engine
