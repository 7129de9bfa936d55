#pragma once

#include <string>

#include "battle/BattleLayerViews.h"

// The battle views without drawing: nothing plays, so every wait of the model is over at
// once; the unit panels choose each unit's command by the policy.
class HeadlessBattleViews : public BattleLayerViews {
public:
    enum CommandPolicy {
        // The highest command slot whose MP the unit affords.
        COMMAND_POLICY_HIGHEST = 0,
        // Always the normal attack.
        COMMAND_POLICY_ATTACK = 1,
    };
    // "highest" or "attack"; false for any other name.
    static bool policyByName(const std::string& name, CommandPolicy& policy);

    explicit HeadlessBattleViews(CommandPolicy policy = COMMAND_POLICY_HIGHEST) : policy_(policy) {}

    void removeLayers() override {}
    void playDirectionEntry(const std::string&, engine::RefObject*) override {}
    void completedEnterStageByUnits() override {}
    void completedEnterStageByEnemies() override {}
    bool isFinishedPartyStatusEffects() override { return true; }
    bool isPlayingEnemyDead() override { return false; }
    bool isFinishRunAction() override { return true; }
    void transformedCharacterLayer(unsigned) override {}
    void setupForBeforeAction() override {}
    void setupForBeforePlay() override {}
    // The active-time bar's part after each command: every icon's character takes its wait-back.
    void setupForAfterPlay() override;
    void setupForAfterAction() override {}
    bool isFinishedEnterBattleStatusLayers() override { return true; }
    void updateUnitStatusLayer(unsigned) override {}
    void updateSelectedCommandOfCharacter(unsigned number) override;
    void applyFinishActionResultsOnLayer(engine::RefArray*, unsigned) override {}
    void updateHPLayersOfCharacter(unsigned, int) override {}
    bool isPlayingStageInfoCCB() override { return false; }
    void receiveMotionFinishFromResurrection() override {}

private:
    CommandPolicy policy_;
};
