#pragma once

#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class BattlePartyStatusLayer;
class FirstNodeScan;

// Chooses commands by tapping the panels' buttons, one tap per call at most.
class BattleCommandChooser {
public:
    enum Policy {
        POLICY_HIGHEST = 0,  // the highest lit slot
        POLICY_ATTACK = 1,   // slot 0, the normal attack
    };
    struct Tap {
        unsigned unit = 0;
        int slot = -1;
        engine::Vec2 point;
    };

    // "highest" or "attack"; false for any other name.
    static bool policyByName(const std::string& name, Policy& policy);
    explicit BattleCommandChooser(Policy policy = POLICY_HIGHEST);
    Policy policy() const { return policy_; }

    // The first party status layer under the node, depth first; null without one.
    static BattlePartyStatusLayer* findPartyStatusLayer(engine::Node* root);
    // The tap the running scene wants, without making it.
    bool findTap(Tap& tap) const;
    // Makes the wanted tap, if any; answers whether it tapped.
    bool chooseAndTap(Tap* tapped = nullptr) const;

private:
    Policy policy_;
    std::shared_ptr<FirstNodeScan> statusScan_;  // the status layer; kept between calls
};
