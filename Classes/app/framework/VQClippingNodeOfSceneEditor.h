#pragma once

#include "engine/node/Node.h"

namespace engine {
class ClipNode;
}

// A scene-file node that clips its children to its own rectangle. On its first enter it
// moves its children into a clip node with an opaque stencil of its content size, then
// enters as any node does, so the children enter the stage with it.
class VQClippingNodeOfSceneEditor : public engine::Node {
public:
    static VQClippingNodeOfSceneEditor* create();

    // Null until the first enter.
    engine::ClipNode* getClippingNode() const { return clipping_; }

    void onEnter() override;

private:
    void buildClippingNode();

    engine::ClipNode* clipping_ = nullptr;  // a child; the node holds it
};
