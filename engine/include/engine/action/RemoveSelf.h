#pragma once

#include "engine/action/Action.h"

namespace engine {

// Removes the node from its parent with cleanup, which stops this action too; the
// sequence that holds it ends there.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();
    bool init() { return true; }

    void update(float t) override;
    std::string kind() const override { return "RemoveSelf"; }
};

}  // namespace engine
