#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AlertWatcher.h"
#include "RoadScript.h"

namespace host {

class RoadContext;

// Plays a road script as a player would. Each time the host is idle it does at most one
// thing: answers the alert on top (when alerts are answered), or takes the step of a
// "when" rule whose probe came to answer its value, or the running scene's next step.
// A scene's steps start again from its first whenever the scene is entered, except that a
// spent once-per-road step at their head is passed over together with the steps that
// finished after it; a repeated step stays until the scene changes.
//
// Alerts: "retry", "code" and "contact" are answered through their own OK item; a
// contact alert on the title has the start pressed again until a request or a scene
// change follows. "store" and other alerts are left showing, so the road ends on them,
// and so does a kind already answered three times since the last scene change.
class RoadScriptPlayer {
public:
    static constexpr int kAnswersPerKind = 3;

    RoadScriptPlayer(RoadScript script, bool answersAlerts);

    bool answersAlerts() const { return answersAlerts_; }

    // A built scene came on screen.
    void sceneEntered(int sceneId);
    // Every frame, after the frame step: the running scene's probes.
    void sample(RoadContext& context);
    // While the host is idle; alerts are those on screen now.
    void act(RoadContext& context, const std::vector<AlertWatcher::Shown>& alerts);

private:
    struct WhenState {
        std::optional<ProbeAnswer> last;
        bool armed = false;
    };

    void answer(RoadContext& context, const AlertWatcher::Shown& shown);
    // True when something acted (or the road ended) and this idle moment is used.
    bool actOnWhens(RoadContext& context);
    void actOnSteps(RoadContext& context);
    RoadScript::StepRule* currentStep();

    RoadScript script_;
    bool answersAlerts_;
    int scene_ = 0;
    size_t nextStep_ = 0;  // among the running scene's steps
    std::vector<WhenState> whens_;
    std::map<std::string, int> answered_;  // alert kind -> OKs since the last scene change
    std::shared_ptr<RoadStep> interjected_;  // the title's start, again after a contact alert
    std::vector<bool> finished_;  // per step of the script: done at least once
};

}  // namespace host
