#pragma once

#include <string>

#include "engine/scenefile/TimelineDelegate.h"

namespace engine {
class Node;
}

// Implemented by layers read from scene files. A finished timeline climbs the node tree:
// the layer's one-argument operation (told by the timeline player) calls its own
// two-argument operation with itself as the node, and a layer that forwards passes the
// call on, unchanged, to the nearest ancestor that implements this interface.
class VQCCBAnimationManagerDelegate : public engine::TimelineDelegate {
public:
    void completedAnimationSequenceNamed(const std::string& name) override = 0;
    virtual void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) = 0;

    // Calls the two-argument operation of the nearest ancestor of `from` (parent first)
    // that implements this interface; false when none does.
    static bool passToNearestAncestor(const engine::Node* from, const std::string& name, engine::Node* node);
};
