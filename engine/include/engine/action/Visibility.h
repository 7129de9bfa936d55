#pragma once

#include "engine/action/Action.h"

namespace engine {

// Shows or hides the node at once.
class Visibility : public InstantAction {
public:
    static Visibility* createShow();
    static Visibility* createHide();
    bool init(bool visible);

    bool visible() const { return visible_; }

    void update(float t) override;
    std::string kind() const override { return visible_ ? "Show" : "Hide"; }

private:
    bool visible_ = true;
};

}  // namespace engine
