#pragma once

#include "engine/node/Node.h"
#include "engine/ui/Control.h"

// What the players of the battle's screens look for in the running scene.
namespace autoplay {

// Visible with every ancestor and on stage.
inline bool isShown(const engine::Node* node) {
    if (!node || !node->isOnStage()) return false;
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Shown and enabled: a tap at its centre reaches it.
inline bool isPressable(const engine::Control* control) { return control && control->isEnabled() && isShown(control); }

// The node's centre in design coordinates, where a touch lands on it.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The first node of class T under root (root included) that the test keeps, depth first in
// child order; a T refused stops the search below it.
template <class T, class Keep>
T* findUnder(engine::Node* root, const Keep& keep) {
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return keep(found) ? found : nullptr;
    for (engine::Node* child : root->getChildren())
        if (T* found = findUnder<T>(child, keep)) return found;
    return nullptr;
}

template <class T>
T* findUnder(engine::Node* root) {
    return findUnder<T>(root, [](const T*) { return true; });
}

}  // namespace autoplay
