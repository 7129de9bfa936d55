/*
 * Settles a continue request once, without asking the player. update polls the battle system until
 * it is in the continue phase, then decide either charges the price and revives or gives up, and
 * runs the finish action last. A process-wide switch picks the branch.
 */
#include "battle_view/BattleContinueStandIn.h"

#include "app/data/GameSettings.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "engine/core/Guard.h"
#include "engine/testing/EngineTestEnv.h"

namespace {
bool g_grants = false;
}

BattleContinueStandIn* BattleContinueStandIn::create() { return engine::createWith<BattleContinueStandIn>(); }

bool BattleContinueStandIn::init() {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    return true;
}

void BattleContinueStandIn::setGrantsContinue(bool grants) {
    // The static initialiser runs on the first call only, so the reset that turns the switch off
    // is registered once however often the switch is set.
    static const bool registered = [] {
        engine::registerTestReset("BattleContinueStandIn", [] { g_grants = false; });
        return true;
    }();
    (void)registered;
    g_grants = grants;
}

bool BattleContinueStandIn::grantsContinue() { return g_grants; }

void BattleContinueStandIn::update(float) {
    BattleSystem* system = BattleSystem::existingSystem();
    // The request waits for the phase that waits for it, so it is not overtaken by the
    // model's own request of the opening frame.
    if (!decided_ && system && system->getPhase() == BattleSystem::PHASE_CONTINUE) decide();
}

void BattleContinueStandIn::decide() {
    if (decided_) return;
    // Set before the phase change and the finish action, so a decide() reached again from either
    // returns at once.
    decided_ = true;
    BattleSystem* system = BattleSystem::existingSystem();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    if (!data) return;
    // The finish action may drop the last outside reference to this layer while decide is still
    // running.
    engine::RetainGuard keep(this);
    if (g_grants) {
        if (BattleStageData* stage = data->getStageData()) stage->setAmount(stage->getAmount() - kContinuePrice);
        GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT,
                                 GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT) + 1);
        GameSettings::flush();
        system->changePhase(BattleSystem::PHASE_RESURRECTION_INIT);
    } else {
        data->setGiveUpFlag(true);
        system->changePhase(BattleSystem::PHASE_GAME_OVER_INIT);
    }
    if (finish_) finish_(this);
}
