#pragma once

#include <string>

#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "app/framework/VQLayer.h"
#include "engine/core/Guard.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {
class Control;
class TextLabel;
class TimelinePlayer;
}  // namespace engine

// The tutorial's step overlay, read from "ccbi/tutorial/BattleTutoInfoLayer.ccbi": per step
// an "_intro", a repeating "_loop" and an "_end" timeline ("step_<n>_..."), whose ends move
// the tutorial on; five buttons over the battle (skip all, skip this step's explanation and
// three blockers over the stage, the active-time icons and the commands). The tutorial ends
// once: afterwards the play operations do nothing.
class BattleTutoInfoLayer : public VQLayer,
                            public engine::MemberAssigner,
                            public engine::SelectorResolver,
                            public VQCCBAnimationManagerDelegate {
public:
    static constexpr const char* kClassName = "BattleTutoInfoLayer";
    static constexpr const char* kFile = "ccbi/tutorial/BattleTutoInfoLayer.ccbi";
    static constexpr int kAllSkipPriority = -229;
    static constexpr int kTutoSkipPriority = -228;
    static constexpr int kEmptyPriority = -227;
    static constexpr int kBossAttackEffect = 42;
    static constexpr const char* kBossAttackFile = "ccbi/effects/boss/210015_0.ccbi";
    static constexpr float kBossAttackSeconds = 6.0f;
    static constexpr const char* kSkipSound = "sounds/web/se/dec.mp3";

    static BattleTutoInfoLayer* create();
    // Null when the file does not read or its root is of another class.
    static BattleTutoInfoLayer* createFromCcbi();
    ~BattleTutoInfoLayer() override;
    // Leaves the animation manager.
    void onExit() override;

    // --- Scene file
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

    // --- Queries
    bool isEnded() const { return ended_; }
    // The running timeline's name; "" when none runs or the tutorial has ended.
    std::string runningTimelineName() const;
    // The skip-this-step button can be pressed (present, enabled and visible).
    bool isTutoSkipPressable() const;

    // --- Play operations (each does nothing once the tutorial has ended)
    void playAnimationIntro();
    void playAnimationLoop();
    void playAnimationEnd();
    void nextStep();
    void playLastBossAttack();
    // Writes the tutorial's result for the web hub and goes back to it; only the first call acts.
    void tutorialBattleEnd();

    // --- Button handlers
    void onPressButtonToTutoSkip(engine::RefObject* sender, engine::ControlEvent event);
    void onPressToSkip(engine::RefObject* sender, engine::ControlEvent event);
    void onPressEmpty(engine::RefObject* sender, engine::ControlEvent event);

    // --- Members (the buttons and the label retained)
    virtual engine::TimelinePlayer* getCcbAnimationManager() const { return animationManager_; }
    virtual void setCcbAnimationManager(engine::TimelinePlayer* manager) { animationManager_ = manager; }
    virtual engine::Control* getCcbAllSkipButton() const { return allSkipButton_.get(); }
    virtual void setCcbAllSkipButton(engine::Control* button);
    virtual engine::Control* getCcbTotuSkipButton() const { return totuSkipButton_.get(); }
    virtual void setCcbTotuSkipButton(engine::Control* button);
    virtual engine::Control* getCcbEmptyButtonStage() const { return emptyButtonStage_.get(); }
    virtual void setCcbEmptyButtonStage(engine::Control* button);
    virtual engine::Control* getCcbEmptyButtonIcon() const { return emptyButtonIcon_.get(); }
    virtual void setCcbEmptyButtonIcon(engine::Control* button);
    virtual engine::Control* getCcbEmptyButtonCommand() const { return emptyButtonCommand_.get(); }
    virtual void setCcbEmptyButtonCommand(engine::Control* button);
    virtual engine::TextLabel* getDebugStepLabel() const { return debugStepLabel_.get(); }
    virtual void setDebugStepLabel(engine::TextLabel* label);

private:
    // Runs "step_<step><part>", or step 0's part when the file lacks it.
    void runStepTimeline(const char* part);
    bool runningContains(const char* part) const;
    void setCommandBlocker(bool enabled);
    void setupAfterRead();
    void actionOfNewStep(int step);

    engine::TimelinePlayer* animationManager_ = nullptr;  // not retained
    engine::RefPtr<engine::Control> allSkipButton_;
    engine::RefPtr<engine::Control> totuSkipButton_;
    engine::RefPtr<engine::Control> emptyButtonStage_;
    engine::RefPtr<engine::Control> emptyButtonIcon_;
    engine::RefPtr<engine::Control> emptyButtonCommand_;
    engine::RefPtr<engine::TextLabel> debugStepLabel_;
    bool ended_ = false;
};
