#pragma once

#include "battle/BattleLayerManager.h"

// The tutorial battle's layer manager: the command choices each step expects of the unit
// panels, the panel set-up of the scripted last attack, and the revival of the boss alone.
class BattleTutoLayerManager : public BattleLayerManager {
public:
    static constexpr int kAnyCommand = -1;
    static constexpr int kExpectedPanels = 4;
    static constexpr int kLastAttackCommand = 1004;

    static BattleTutoLayerManager* create() { return engine::createWith<BattleTutoLayerManager>(); }

    // The enemies come back on the stage and the active-time bar follows; the party's panels
    // are left alone.
    void setupForBeforeResurrection() override;
    // The first panel selects the last attack's command.
    void setTutoLastAttack();
    // Every enabled panel with an expectation at this step shows the expected command
    // (true when no panel has one, or there are no panels).
    bool isTutoSelectCommand(int step) const;
    // The tag panel `panel` (0-3) must show at the step; kAnyCommand when any will do.
    static int expectedCommand(int step, int panel);
};
