#include "engine/action/RemoveSelf.h"

#include "engine/core/Guard.h"
#include "engine/node/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return createWith<RemoveSelf>();
}

void RemoveSelf::update(float) {
    Node* node = target();
    if (!node) return;
    RetainGuard keepSelf(this);
    RetainGuard keepNode(node);
    node->removeFromParent(true);
}

}  // namespace engine
