#pragma once

#include <memory>
#include <string>

#include "BattleCommandChooser.h"
#include "ContinueAutoplay.h"
#include "PauseAutoplay.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class FirstNodeScan;

// Plays the battle scene as a player does, shared by the host and the battle simulator.
// Call step() after every frame: while the battle scene runs with touches on and no scene
// change under way it taps at most once: the command chooser's button, or, while a clear,
// game-over or after-battle overlay is on stage, the middle of the screen once per second
// of game time (an overlay refuses taps that come too early, as it does a player's).
// Talks run out by themselves. Before any of these, the continue screen is answered by the
// continue player (surrender unless told to heal) and, when told to give up after a number
// of actions, the pause player presses the stop button, the menu's give-up and surrender.
class BattleAutoplay {
public:
    struct Tap {
        enum Kind { NONE, COMMAND, OVERLAY, PAUSE, CONTINUE };
        Kind kind = NONE;
        BattleCommandChooser::Tap command;  // COMMAND: the unit, slot and point
        std::string overlay;                // OVERLAY: its class
        std::string control;                // PAUSE, CONTINUE: what was pressed
        engine::Vec2 point;
    };

    explicit BattleAutoplay(BattleCommandChooser::Policy policy = BattleCommandChooser::POLICY_HIGHEST);
    ~BattleAutoplay();

    // The battle's draws from the seed, the same way in the host and the simulator: the
    // battle generator and the system source of the versus offence choice.
    static void seedBattle(long seed);
    // Whether the scene running is the battle scene.
    static bool isBattleSceneRunning();
    // The class of the first tap-to-close overlay on stage under the node; empty when none.
    static std::string overlayOnStage(engine::Node* root);

    BattleCommandChooser::Policy policy() const { return chooser_.policy(); }
    // The continue screen's answer; surrender by default.
    void setContinueChoice(ContinueAutoplay::Choice choice) { continue_.setChoice(choice); }
    ContinueAutoplay::Choice continueChoice() const { return continue_.choice(); }
    // Gives up through the pause menu after that many played actions; 0 never.
    void setGiveUpAfter(int actions) { pause_.setGiveUpAfter(actions); }
    int giveUpAfter() const { return pause_.giveUpAfter(); }
    // After a frame: the tap made, kind NONE when none.
    Tap step();

private:
    BattleCommandChooser chooser_;
    ContinueAutoplay continue_;
    PauseAutoplay pause_;
    double lastOverlayTap_ = 0;  // game time; 0 before the first
    std::unique_ptr<FirstNodeScan> overlayScan_;  // the first overlay on stage
};
