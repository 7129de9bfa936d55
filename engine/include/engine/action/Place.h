#pragma once

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Puts the node at a position at once.
class Place : public InstantAction {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);

    const Vec2& position() const { return position_; }

    void update(float t) override;
    std::string kind() const override { return "Place"; }
    std::string journalValue() const override;

private:
    Vec2 position_;
};

}  // namespace engine
