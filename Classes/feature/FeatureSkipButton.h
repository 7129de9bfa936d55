#pragma once

#include "engine/ui/ControlCallback.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

// The skip button of fusion and evolution: the skip mark as a 9-slice at its own size,
// near the upper right corner of the visible screen, above the modal layers' priority.
class FeatureSkipButton {
public:
    static constexpr int kTag = 10000;  // how the host and the tests find it
    static constexpr int kZOrder = 10000;
    static constexpr int kTouchPriority = -148;
    static constexpr const char* kDirectory = "phtml/img/swf/common";
    static constexpr const char* kFile = "skip.png";

    // Touch-up-inside calls the action. Null when the mark cannot be loaded.
    static engine::Button* create(engine::ControlCallback action);
    // Made and added to the parent at its z-order and tag; null when it cannot be made.
    static engine::Button* addTo(engine::Node* parent, engine::ControlCallback action);
};
