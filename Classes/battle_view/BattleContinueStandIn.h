#pragma once

#include <functional>

#include "engine/node/Layer.h"

// The continue screen's place in the modal until the real screen is built. On the first
// frame of the continue phase it decides by its grant switch: off, it gives up (game over
// with the give-up result); on, it pays the continue's price from the player's crystals,
// counts the continue and asks for the revival. Either way it then calls its finish action,
// which closes the modal as the real screen's does.
class BattleContinueStandIn : public engine::Layer {
public:
    static constexpr int kContinuePrice = 100;

    static BattleContinueStandIn* create();
    bool init() override;
    void update(float dt) override;

    // Process-wide: the simulator's "--continue always" and tests turn it on.
    static void setGrantsContinue(bool grants);
    static bool grantsContinue();

    void setFinishAction(std::function<void(engine::Node*)> action) { finish_ = std::move(action); }
    bool isDecided() const { return decided_; }
    void decide();

private:
    std::function<void(engine::Node*)> finish_;
    bool decided_ = false;
};
