#pragma once

#include <string>

#include "engine/core/Geometry.h"

// Gives a battle up through the pause menu as a player does (--give-up-after N): after the
// Nth played action (phase 23 entered N times) it presses the stop button (tag 30) on the
// first frame with phase 20 or 22 in force and no phase change pending, pressing again
// while no pause overlay opens; then the menu's give-up button (tag 3), then the give-up
// screen's surrender button ("pressToSurrender"). At most one tap per call; call it after
// every frame of the battle scene.
class PauseAutoplay {
public:
    struct Tap {
        bool made = false;
        std::string what;  // "stop", "menu give-up" or "pressToSurrender"
        engine::Vec2 point;
    };

    // 0 or less: never gives up.
    explicit PauseAutoplay(int giveUpAfter = 0) : giveUpAfter_(giveUpAfter) {}

    int giveUpAfter() const { return giveUpAfter_; }
    void setGiveUpAfter(int actions) { giveUpAfter_ = actions; }
    int playedActions() const { return actions_; }
    // True once the surrender has been pressed.
    bool isDone() const { return done_; }

    Tap step();

private:
    int giveUpAfter_;
    int actions_ = 0;
    int lastPhase_ = -1;
    bool done_ = false;
};
