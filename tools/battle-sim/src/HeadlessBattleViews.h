#pragma once

#include <string>

#include "battle/BattleLayerViews.h"
#include "battle/BattlePartyStatusViews.h"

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

    explicit HeadlessBattleViews(CommandPolicy policy = COMMAND_POLICY_HIGHEST) : status_(policy) {}

    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return nullptr; }
    BattleATViews* getATLayer() override { return nullptr; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return &status_; }
    BattleStageInfoViews* getStageInfoLayer() override { return nullptr; }

private:
    // The unit panels: the command policy in place of the player's choice.
    class PartyStatus : public BattlePartyStatusViews {
    public:
        explicit PartyStatus(CommandPolicy policy) : policy_(policy) {}
        void updateSelectedCommandOfCharacter(unsigned number) override;

    private:
        CommandPolicy policy_;
    };
    PartyStatus status_;
};
