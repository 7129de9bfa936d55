/*
 * Removes its target node from the parent when updated.
 */
#include "engine/action/RemoveSelf.h"

#include "engine/action/ActionRunner.h"
#include "engine/core/Guard.h"
#include "engine/node/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return createWith<RemoveSelf>();
}

void RemoveSelf::update(float) {
    Node* node = target();
    if (!node) return;
    const bool held = ActionRunner::isStepping(node);  // the runner holds both during its step
    // Removal may drop the last references to the node and this action, so both must outlive the
    // call.
    RetainGuard keepSelf(held ? nullptr : this);
    RetainGuard keepNode(held ? nullptr : node);
    node->removeFromParent(true);
}

}  // namespace engine
