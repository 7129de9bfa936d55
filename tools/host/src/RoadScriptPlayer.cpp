/*
 * Chooses what a scripted player does next from three kinds of state: the scene's step position,
 * its armed "when" rules and the alerts on screen. sceneEntered resets that state, sample arms
 * rules from probe answers, and act spends it in a fixed order: alert, interjected start, armed
 * rules, ordinary steps. whens_ and finished_ run parallel to the script's vectors, so an index
 * into one is valid in the other.
 */
#include "RoadScriptPlayer.h"

#include "BoundControlFinder.h"
#include "RoadContext.h"
#include "RoadSteps.h"
#include "app/framework/SceneDef.h"
#include "app/framework/VQAlertLayer.h"
#include "engine/ui/MenuItem.h"

namespace host {

// The sizes are read from script_, not the moved-from parameter; this relies on script_ being
// declared before both vectors.
RoadScriptPlayer::RoadScriptPlayer(RoadScript script, bool answersAlerts)
    : script_(std::move(script)),
      answersAlerts_(answersAlerts),
      whens_(script_.whens.size()),
      finished_(script_.steps.size(), false) {}

void RoadScriptPlayer::sceneEntered(int sceneId) {
    scene_ = sceneId;
    nextStep_ = 0;
    for (RoadScript::StepRule& rule : script_.steps)
        if (rule.scene == sceneId) rule.step->reset();
    // A spent once-per-road step (a developer screen opened from here, which came back here)
    // is passed over with the steps that followed it on that earlier visit.
    bool passing = false;
    // nextStep_ counts only this scene's steps. With A spent, B finished and C unfinished it
    // becomes 2, so C is next; with A not spent it stays 0, even if B had finished.
    for (size_t i = 0; i < script_.steps.size(); ++i) {
        if (script_.steps[i].scene != sceneId) continue;
        if (script_.steps[i].step->spent()) {
            passing = true;
        } else if (!passing || !finished_[i]) {
            break;
        }
        ++nextStep_;
    }
    // Forgetting the last answer lets a probe that already shows its value arm the rule again on
    // this visit.
    for (size_t i = 0; i < whens_.size(); ++i) {
        whens_[i] = WhenState();
        script_.whens[i].step->reset();
    }
    answered_.clear();
    interjected_.reset();
}

void RoadScriptPlayer::sample(RoadContext& context) {
    for (size_t i = 0; i < whens_.size(); ++i) {
        const RoadScript::WhenRule& rule = script_.whens[i];
        if (rule.scene != scene_) continue;
        const ProbeAnswer now = rule.probe->answer(context);
        WhenState& state = whens_[i];
        // An unchanged answer leaves a fired rule disarmed; a new instance with the same value
        // arms it again.
        if (state.last && *state.last == now) continue;
        state.last = now;
        state.armed = now.value == rule.value;
        rule.step->reset();
    }
}

void RoadScriptPlayer::act(RoadContext& context, const std::vector<AlertWatcher::Shown>& alerts) {
    if (!alerts.empty()) {
        if (answersAlerts_) answer(context, alerts.back());
        return;
    }
    if (interjected_) {
        // Until this step is done it holds back the rules and ordinary steps.
        if (interjected_->take(context) != RoadStep::Outcome::DONE) return;
        interjected_.reset();
    }
    if (actOnWhens(context)) return;
    actOnSteps(context);
}

void RoadScriptPlayer::answer(RoadContext& context, const AlertWatcher::Shown& shown) {
    const std::string& kind = shown.kind;
    if (kind != "retry" && kind != "code" && kind != "contact") return;
    // Only OKs really touched count towards the limit, so an item not yet pressable costs nothing.
    if (answered_[kind] >= kAnswersPerKind || shown.alert->isAnswered()) return;
    engine::MenuItem* ok = shown.alert->getOkItem();
    if (!ok || !BoundControlFinder::isPressable(ok)) return;
    ++answered_[kind];
    context.trace("answer alert " + kind + " OK");
    context.touch(BoundControlFinder::centreOf(ok));
    // Its OK only closes it: the player presses the start again.
    if (kind == "contact" && context.sceneId() == scene_def::TITLE_SCENE) {
        const std::vector<std::string> start = {"start"};
        const RoadStepKind* kindOfStart = RoadSteps::find(start);
        std::string ignored;
        interjected_ = kindOfStart->make({}, &ignored);
    }
}

bool RoadScriptPlayer::actOnWhens(RoadContext& context) {
    for (size_t i = 0; i < whens_.size(); ++i) {
        RoadScript::WhenRule& rule = script_.whens[i];
        WhenState& state = whens_[i];
        if (rule.scene != scene_ || !state.armed) continue;
        const RoadStep::Outcome outcome = rule.step->take(context);
        // A waiting rule stays armed and lets later rules try.
        if (outcome == RoadStep::Outcome::WAITING) continue;
        if (outcome == RoadStep::Outcome::DONE) state.armed = false;
        if (rule.step->acted()) return true;
    }
    return false;
}

RoadScript::StepRule* RoadScriptPlayer::currentStep() {
    size_t index = 0;
    for (RoadScript::StepRule& rule : script_.steps) {
        if (rule.scene != scene_) continue;
        if (index++ == nextStep_) return &rule;
    }
    return nullptr;
}

void RoadScriptPlayer::actOnSteps(RoadContext& context) {
    // A step that finishes without acting hands the same idle moment to the next one; a
    // repeated step gets one more try in it.
    bool retried = false;
    while (RoadScript::StepRule* rule = currentStep()) {
        const RoadStep::Outcome outcome = rule->step->take(context);
        if (outcome != RoadStep::Outcome::DONE) return;
        // The pointer difference gives the script-wide index, unlike nextStep_.
        finished_[static_cast<size_t>(rule - script_.steps.data())] = true;
        const bool acted = rule->step->acted();
        rule->step->reset();
        if (!rule->repeat) ++nextStep_;
        if (acted) return;
        if (rule->repeat) {
            // Without this limit, a repeated step that finishes without acting would loop forever.
            if (retried) return;
            retried = true;
        }
    }
}

}  // namespace host
