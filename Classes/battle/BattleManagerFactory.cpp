#include "battle/BattleManagerFactory.h"

#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLogics.h"
#include "battle_view/BattleActionDirector.h"
#include "battle_view/BattleTutoDataManager.h"
#include "battle_view/BattleTutoLayerManager.h"
#include "battle_view/BattleTutoLogics.h"
#include "devtools/BattleDebugDataManager.h"

namespace {
BattleManagerFactory* g_installed = nullptr;
}  // namespace

BattleManagerFactory& BattleManagerFactory::current() {
    static BattleManagerFactory defaults;
    return g_installed ? *g_installed : defaults;
}

void BattleManagerFactory::install(BattleManagerFactory* factory) { g_installed = factory; }

BattleDataManager* BattleManagerFactory::createDataManager() { return BattleDataManager::create(); }

BattleLayerManager* BattleManagerFactory::createLayerManager() { return BattleLayerManager::create(); }

BattleLogics* BattleManagerFactory::createLogics() { return BattleLogics::create(); }

BattleActionDirector* BattleManagerFactory::createActionDirector() { return BattleActionDirector::create(); }

BattleDataManager* BattleManagerFactory::createTutoDataManager() { return BattleTutoDataManager::create(); }

BattleLayerManager* BattleManagerFactory::createTutoLayerManager() { return BattleTutoLayerManager::create(); }

BattleLogics* BattleManagerFactory::createTutoLogics() { return BattleTutoLogics::create(); }

BattleDataManager* BattleManagerFactory::createDebugDataManager() { return BattleDebugDataManager::create(); }
