#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

class BattleTutoInfoLayer;
class BattleTutoLayer;

// Plays the tutorial battle (scene 8) as a player does, shared by the host and the battle
// simulator: call step() after every frame. It follows the tutorial step and the overlay's
// running timeline; per step it waits (the battle or the script moves the step on), taps the
// explanation's skip button once while the step's loop runs, or taps one panel's command
// button. A step that stays for 60 s of game time is reported as stuck. In skip mode it
// presses the skip-all button at the first loop instead.
class TutorialAutoplay {
public:
    enum Mode { PLAY, SKIP };
    struct Rule {
        enum Kind { TAP, WAIT, COMMAND };
        Kind kind = TAP;
        int panel = 0;  // COMMAND: 1 to 4
        int tag = 0;    // COMMAND: the button's tag
    };
    static constexpr double kStuckSeconds = 60.0;

    // "play" or "skip"; false for any other name.
    static bool modeByName(const std::string& name, Mode& mode);
    // The steps the tutorial moves on by itself (wait) and those that ask for a command.
    static std::map<int, Rule> defaultRules();
    // "wait", "tap" or "command <panel> <tag>"; false for anything else.
    static bool ruleByWords(const std::vector<std::string>& words, Rule& rule);

    explicit TutorialAutoplay(Mode mode = PLAY);
    // Replaces the rules; a step without one is TAP.
    void setRules(std::map<int, Rule> rules) { rules_ = std::move(rules); }
    const std::map<int, Rule>& rules() const { return rules_; }
    Mode mode() const { return mode_; }

    static bool isTutorialSceneRunning();
    static BattleTutoLayer* runningRoot();
    static BattleTutoInfoLayer* runningOverlay();

    // After a frame: what it saw and did, as trace lines ("tutorial step N", "tap
    // tutorial-skip", "command panel P tag T", "tap tutorial-skip-all", "tutorial stuck at step N").
    std::vector<std::string> step();
    // Set once a step has stayed too long: "tutorial stuck at step N".
    const std::string& failure() const { return failure_; }
    // A new scene 8: everything starts again.
    void reset();

private:
    bool tapCommand(const Rule& rule, std::vector<std::string>& lines);

    Mode mode_;
    std::map<int, Rule> rules_;
    int step_ = -1;
    double stepSince_ = 0;
    bool tapped_ = false;      // this step's skip tap or command was made
    double lastCommandTap_ = -1;
    bool skipped_ = false;     // skip mode: skip-all pressed
    std::string failure_;
};
