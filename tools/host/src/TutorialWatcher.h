#pragma once

#include <functional>
#include <map>
#include <string>

#include "TutorialAutoplay.h"

namespace host {

// The tutorial side of a road (--tuto), once a frame after the frame step. On the frame the
// tutorial scene (8) comes to run it seeds the battle's draws (--battle-seed); while it runs,
// the shared tutorial player takes its step and its lines are traced ("tutorial step N", "tap
// tutorial-skip", "command panel P tag T"). A step that stays for 60 s of game time fails the
// road ("tutorial stuck at step N").
class TutorialWatcher {
public:
    struct Settings {
        bool enabled = false;
        TutorialAutoplay::Mode mode = TutorialAutoplay::PLAY;
        // Over the player's own: the road file's "8 when tutorial-step N <rule>" lines.
        std::map<int, TutorialAutoplay::Rule> rules;
        long seed = -1;
    };

    TutorialWatcher(Settings settings, std::function<void(const std::string&)> trace);

    // sceneId: the scene running after the frame.
    void afterFrame(int sceneId);
    // "tutorial stuck at step N" once a step stayed too long; empty otherwise.
    const std::string& failure() const { return autoplay_.failure(); }

private:
    Settings settings_;
    std::function<void(const std::string&)> trace_;
    TutorialAutoplay autoplay_;
    int lastScene_ = 0;
};

}  // namespace host
