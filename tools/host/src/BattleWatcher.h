#pragma once

#include <functional>
#include <string>

#include "BattleAutoplay.h"

namespace host {

// The battle side of a road, once a frame after the frame step. On the frame the battle
// scene (7) comes to run it seeds the battle's draws (--battle-seed); while it runs, the
// shared battle autoplay takes its one tap; then it reads the battle's phase: "battle wave
// 1/1" as a wave is set up, "battle clear", "battle game over" or "battle draw" as the
// battle ends, "battle revived" after a granted continue, "battle leaves for the web hub"
// when the scene goes; "battle tap <control> at (x, y)" for the pause and continue screens. At the first frame of
// --suspend-at-phase it asks for the suspend. Never a body, token or key.
class BattleWatcher {
public:
    struct Settings {
        BattleCommandChooser::Policy policy = BattleCommandChooser::POLICY_HIGHEST;
        long seed = -1;           // -1: the battle seeds itself from the clock
        int suspendAtPhase = -1;  // -1: never
        int giveUpAfter = -1;     // -1: never; else through the pause menu after that many actions
        ContinueAutoplay::Choice continueChoice = ContinueAutoplay::SURRENDER;
    };

    BattleWatcher(Settings settings, std::function<void(const std::string&)> trace);

    // sceneId: the scene running after the frame.
    void afterFrame(int sceneId);

    // "clear", "gameover", "draw", or empty while no battle has ended.
    const std::string& outcome() const { return outcome_; }
    // True once the suspend phase has been reached; the host then goes to the background
    // and ends as a killed process.
    bool suspendDue() const { return suspendDue_; }

private:
    void observePhase(int phase);

    Settings settings_;
    std::function<void(const std::string&)> trace_;
    BattleAutoplay autoplay_;
    int lastScene_ = 0;
    int lastPhase_ = -1;
    std::string outcome_;
    bool suspendDue_ = false;
};

}  // namespace host
