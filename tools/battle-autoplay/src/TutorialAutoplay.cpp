/*
 * Drives the tutorial battle by looking up a rule for the current tutorial step and tapping the
 * control it names once the screen accepts it. Each call to step() finds the overlay from the
 * running scene again, notes a step change, checks for a stall, and then acts by mode and rule.
 * The per-step state (start time, tap made, last command time) is cleared when the step number
 * changes; a failure or a pressed skip-all lasts until reset(). Time comes from the engine clock,
 * so the limits follow game time.
 */
#include "TutorialAutoplay.h"

#include "battle/BattleSystem.h"
#include "battle_view/BattlePartyStatusLayer.h"
#include "battle_view/BattleTutoInfoLayer.h"
#include "battle_view/BattleTutoLayer.h"
#include "battle_view/BattleTutoScene.h"
#include "battle_view/BattleUnitCommandsLayer.h"
#include "battle_view/BattleUnitStatusLayer.h"
#include "battle_view/CommandButton.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Scene.h"
#include "engine/sched/Clock.h"
#include "engine/ui/Control.h"

namespace {

// Least time between two taps on the same command, so the battle can take up the first before it
// is repeated.
constexpr double kCommandRetrySeconds = 0.5;

// Visible itself and through all its ancestors. A null node gives true, so callers must test for
// null first.
bool isOnScreen(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Half the content size is a point in the node's own space, (40, 20) for 80 by 40; the conversion
// brings it to the world space that taps use.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

bool pressable(const engine::Control* control) {
    return control && control->isEnabled() && control->isOnStage() && isOnScreen(control);
}

// Digits alone, without a sign. At most nine of them, so that std::stoi cannot overflow a 32-bit
// int: 999999999 still fits.
bool isNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool TutorialAutoplay::modeByName(const std::string& name, Mode& mode) {
    if (name == "play") {
        mode = PLAY;
    } else if (name == "skip") {
        mode = SKIP;
    } else {
        return false;
    }
    return true;
}

// A step missing from the map is played as TAP, so just the exceptions are listed.
std::map<int, TutorialAutoplay::Rule> TutorialAutoplay::defaultRules() {
    std::map<int, Rule> rules;
    for (int step : {0, 3, 9, 10, 13, 14, 17, 18, 22, 23, 26, 27, 31, 36, 37, 42, 52, 55, 56, 60}) {
        rules[step].kind = Rule::WAIT;
    }
    // Each row is step, panel, tag: at step 12, panel 2 gets the button with tag 1003.
    const int commands[][3] = {{12, 2, 1003}, {16, 3, 1003}, {21, 3, 1002}, {24, 4, 1004}, {35, 1, 1003}};
    for (const auto& c : commands) rules[c[0]] = Rule{Rule::COMMAND, c[1], c[2]};
    return rules;
}

// Leaves rule untouched when it returns false. The words command, 2, 1003 give panel 2 and tag
// 1003; panel 0 is refused.
bool TutorialAutoplay::ruleByWords(const std::vector<std::string>& words, Rule& rule) {
    if (words.size() == 1 && words[0] == "wait") {
        rule = Rule{Rule::WAIT, 0, 0};
    } else if (words.size() == 1 && words[0] == "tap") {
        rule = Rule{Rule::TAP, 0, 0};
    } else if (words.size() == 3 && words[0] == "command" && isNumber(words[1]) && isNumber(words[2])) {
        int panel = std::stoi(words[1]);
        if (panel < 1 || panel > BattlePartyStatusLayer::kPanelCount) return false;
        rule = Rule{Rule::COMMAND, panel, std::stoi(words[2])};
    } else {
        return false;
    }
    return true;
}

TutorialAutoplay::TutorialAutoplay(Mode mode) : mode_(mode), rules_(defaultRules()) {}

bool TutorialAutoplay::isTutorialSceneRunning() {
    return dynamic_cast<BattleTutoScene*>(engine::Director::shared().runningScene()) != nullptr;
}

BattleTutoLayer* TutorialAutoplay::runningRoot() {
    auto* scene = dynamic_cast<BattleTutoScene*>(engine::Director::shared().runningScene());
    return scene ? dynamic_cast<BattleTutoLayer*>(scene->getCurrentContentsLayer()) : nullptr;
}

BattleTutoInfoLayer* TutorialAutoplay::runningOverlay() {
    BattleTutoLayer* root = runningRoot();
    return root ? root->getTutoInfoLayer() : nullptr;
}

// Keeps the mode and the rules. The step becomes -1, so the next call sees a step change and
// starts the timer anew.
void TutorialAutoplay::reset() {
    step_ = -1;
    stepSince_ = 0;
    tapped_ = false;
    lastCommandTap_ = -1;
    skipped_ = false;
    failure_.clear();
}

// The order of the checks matters: the step change comes first so that the stall timer is current,
// and the stall check comes before the early returns for transitions and blocked touches, so a
// hang there is reported too.
std::vector<std::string> TutorialAutoplay::step() {
    std::vector<std::string> lines;
    BattleTutoInfoLayer* overlay = runningOverlay();
    // After a failure nothing more is done or reported until reset().
    if (!overlay || !failure_.empty()) return lines;
    const double now = engine::Clock::nowSeconds();
    const int step = BattleTutoScene::_step;
    if (step != step_) {
        step_ = step;
        stepSince_ = now;
        tapped_ = false;
        lastCommandTap_ = -1;
        lines.push_back("tutorial step " + std::to_string(step));
    }
    // Before the stall check, so that an overlay that has ended is not reported as stuck.
    if (overlay->isEnded()) return lines;
    // A step first seen at 100.0 fails on the first call at 160.0 or later, whatever its rule.
    if (now - stepSince_ >= kStuckSeconds) {
        failure_ = "tutorial stuck at step " + std::to_string(step);
        lines.push_back(failure_);
        return lines;
    }
    engine::Director& director = engine::Director::shared();
    if (director.hasPendingChange() || director.isInTransition() || !engine::TouchDispatcher::shared().isDispatchEnabled())
        return lines;
    // Both skip buttons are pressed just while a timeline with _loop in its name runs.
    const bool looping = overlay->runningTimelineName().find("_loop") != std::string::npos;
    if (mode_ == SKIP) {
        // Unlike tapped_, skipped_ is not cleared by a step change, so skip-all is pressed once
        // per run.
        if (skipped_ || !looping || !pressable(overlay->getCcbAllSkipButton())) return lines;
        skipped_ = true;
        engine::TouchDispatcher::shared().tap(centreOf(overlay->getCcbAllSkipButton()));
        lines.push_back("tap tutorial-skip-all");
        return lines;
    }
    auto found = rules_.find(step);
    const Rule rule = found == rules_.end() ? Rule{} : found->second;
    switch (rule.kind) {
        case Rule::WAIT: break;
        case Rule::TAP:
            if (tapped_ || !looping || !overlay->isTutoSkipPressable()) break;
            tapped_ = true;
            engine::TouchDispatcher::shared().tap(centreOf(overlay->getCcbTotuSkipButton()));
            lines.push_back("tap tutorial-skip");
            break;
        case Rule::COMMAND: tapCommand(rule, lines); break;
    }
    return lines;
}

// Taps the button a COMMAND rule names, and repeats the tap until the row shows that tag as
// selected. Every condition not yet met returns false, and the next frame tries again.
bool TutorialAutoplay::tapCommand(const Rule& rule, std::vector<std::string>& lines) {
    BattleSystem* system = BattleSystem::existingSystem();
    if (!system || system->getPhase() != BattleSystem::PHASE_TUTO_BATTLE_PAUSE_RUN) return false;
    BattleTutoInfoLayer* overlay = runningOverlay();
    engine::Control* blocker = overlay ? overlay->getCcbEmptyButtonCommand() : nullptr;
    if (blocker && blocker->isEnabled()) return false;  // the loop has not let commands through yet
    BattleTutoLayer* root = runningRoot();
    BattlePartyStatusLayer* status = root ? root->getPartyStatusLayer() : nullptr;
    // Panels count from 1 in the rules and from 0 here: panel 2 is index 1.
    BattleUnitStatusLayer* panel = status ? status->getStatusLayer(static_cast<size_t>(rule.panel - 1)) : nullptr;
    BattleUnitCommandsLayer* row = panel ? panel->getCommandsLayer() : nullptr;
    if (!row || row->getSelectedCommandTag() == rule.tag) return false;
    CommandButton* button = nullptr;
    for (int i = 0; i < BattleUnitCommandsLayer::kButtonCount; ++i) {
        CommandButton* b = row->getCommandButton(i);
        if (b && b->getTag() == rule.tag) button = b;
    }
    if (!button || button->getMode() != CommandButton::MODE_ENABLED || !isOnScreen(button)) return false;
    const double now = engine::Clock::nowSeconds();
    // After a tap at 10.0 the next may come at 10.5. The -1 set on a step change lets the first
    // one through at once.
    if (lastCommandTap_ >= 0 && now - lastCommandTap_ < kCommandRetrySeconds) return false;
    lastCommandTap_ = now;
    engine::TouchDispatcher::shared().tap(centreOf(button));
    // Repeated taps add no trace line; here tapped_ limits the report, not the tapping.
    if (!tapped_) lines.push_back("command panel " + std::to_string(rule.panel) + " tag " + std::to_string(rule.tag));
    tapped_ = true;
    return true;
}
