#pragma once

#include "engine/node/Node.h"

namespace engine {

// A tree's root: the window size, anchor (0.5, 0.5) ignored for positioning.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // True only for the wrapper the director shows while switching scenes.
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
