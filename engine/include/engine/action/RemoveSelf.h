#pragma once

#include "engine/action/Action.h"

namespace engine {

// Removes the node from its parent with cleanup, which stops every action of the node,
// this one too. The node is kept alive until the call returns.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();
    bool init() { return true; }

    void update(float t) override;
    std::string kind() const override { return "RemoveSelf"; }
};

}  // namespace engine
