/*
 * Walks up the parent chain with a type test at each node and stops at the first match, so one
 * delegate at most is told.
 */
#include "app/framework/VQCCBAnimationManagerDelegate.h"

#include "engine/core/Guard.h"
#include "engine/node/Node.h"

bool VQCCBAnimationManagerDelegate::passToNearestAncestor(const engine::Node* from, const std::string& name,
                                                          engine::Node* node) {
    for (engine::Node* up = from ? from->getParent() : nullptr; up; up = up->getParent()) {
        if (auto* delegate = dynamic_cast<VQCCBAnimationManagerDelegate*>(up)) {
            // The handler may remove this ancestor from the tree, so it is held until the call
            // returns.
            engine::RetainGuard keep(up);
            delegate->completedAnimationSequenceNamed(name, node);
            return true;
        }
    }
    return false;
}
