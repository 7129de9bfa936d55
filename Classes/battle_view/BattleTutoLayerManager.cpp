/*
 * Compares the commands chosen on the unit panels with a small table of what each tutorial step
 * demands, and forces the choice for the scripted last attack. BattleTutoLayer asks
 * isTutoSelectCommand() on the paused frames of the steps that wait for a command, and ends the
 * explanation once it answers true. Panels are reached through the party status layer, by position
 * from 0.
 */
#include "battle_view/BattleTutoLayerManager.h"

#include "battle/BattleATViews.h"
#include "battle_view/BattlePartyStatusLayer.h"
#include "battle_view/BattleStageLayer.h"
#include "battle_view/BattleUnitCommandsLayer.h"
#include "battle_view/BattleUnitStatusLayer.h"
#include "engine/core/RefArray.h"

namespace {

struct Expectation {
    int step;
    int tags[BattleTutoLayerManager::kExpectedPanels];
};
constexpr int kAny = BattleTutoLayerManager::kAnyCommand;
// One row per step and one tag per panel: at step 12 only the second panel counts, and it must
// show 1003. A step without a row expects nothing.
constexpr Expectation kExpectations[] = {
    {12, {kAny, 1003, kAny, kAny}},
    {16, {kAny, kAny, 1003, kAny}},
    {21, {kAny, kAny, 1002, kAny}},
    {24, {kAny, kAny, kAny, 1004}},
    {35, {1003, kAny, kAny, kAny}},
};

}  // namespace

int BattleTutoLayerManager::expectedCommand(int step, int panel) {
    if (panel < 0 || panel >= kExpectedPanels) return kAnyCommand;
    for (const Expectation& e : kExpectations) {
        if (e.step == step) return e.tags[panel];
    }
    return kAnyCommand;
}

void BattleTutoLayerManager::setupForBeforeResurrection() {
    if (auto* stage = dynamic_cast<BattleStageLayer*>(getStageLayer())) stage->setupForBeforeResurrectionEnemy();
    if (BattleATViews* bar = getATLayer()) bar->setupResurrection();
}

void BattleTutoLayerManager::setTutoLastAttack() {
    auto* status = dynamic_cast<BattlePartyStatusLayer*>(getPartyStatusLayer());
    BattleUnitStatusLayer* first = status ? status->getStatusLayer(0) : nullptr;
    if (BattleUnitCommandsLayer* commands = first ? first->getCommandsLayer() : nullptr) {
        // If no button carried this tag, the selection would fall back to the first button.
        commands->setSelectingCommand(kLastAttackCommand);
    }
}

bool BattleTutoLayerManager::isTutoSelectCommand(int step) const {
    auto* status = dynamic_cast<BattlePartyStatusLayer*>(getPartyStatusLayer());
    if (!status) return true;
    for (int i = 0; i < kExpectedPanels; ++i) {
        BattleUnitStatusLayer* panel = status->getStatusLayer(static_cast<size_t>(i));
        int expected = expectedCommand(step, i);
        // A disabled panel is skipped even when its row names a command, so it cannot hold the
        // step up.
        if (!panel || !panel->isEnable() || expected == kAnyCommand) continue;
        BattleUnitCommandsLayer* commands = panel->getCommandsLayer();
        if (!commands || commands->getSelectedCommandTag() != expected) return false;
    }
    return true;
}
