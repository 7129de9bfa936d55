#pragma once

#include <string>

#include "BattleCommandChooser.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

// Plays the battle scene as a player does, shared by the host and the battle simulator.
// Call step() after every frame: while the battle scene runs with touches on and no scene
// change under way it taps at most once: the command chooser's button, or, while a clear,
// game-over or after-battle overlay is on stage, the middle of the screen once per second
// of game time (an overlay refuses taps that come too early, as it does a player's).
// Talks run out by themselves and the stop button is never pressed.
class BattleAutoplay {
public:
    struct Tap {
        enum Kind { NONE, COMMAND, OVERLAY };
        Kind kind = NONE;
        BattleCommandChooser::Tap command;  // COMMAND: the unit, slot and point
        std::string overlay;                // OVERLAY: its class
        engine::Vec2 point;
    };

    explicit BattleAutoplay(BattleCommandChooser::Policy policy = BattleCommandChooser::POLICY_HIGHEST);

    // The battle's draws from the seed, the same way in the host and the simulator: the
    // battle generator and the system source of the versus offence choice.
    static void seedBattle(long seed);
    // Whether the scene running is the battle scene.
    static bool isBattleSceneRunning();
    // The class of the first tap-to-close overlay on stage under the node; empty when none.
    static std::string overlayOnStage(engine::Node* root);

    BattleCommandChooser::Policy policy() const { return chooser_.policy(); }
    // After a frame: the tap made, kind NONE when none.
    Tap step();

private:
    BattleCommandChooser chooser_;
    double lastOverlayTap_ = 0;  // game time; 0 before the first
};
