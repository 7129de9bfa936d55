/*
 * Hands out the battle's managers through one process-wide factory pointer. `current()` looks at
 * that pointer on each call, so an installed factory takes over from the next request on, while
 * managers made earlier stay as they are. The pointer is not owned, so an installed factory must
 * outlive its use here.
 */
#include "battle/BattleManagerFactory.h"

#include "battle/BattleActionDirectorInterface.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLogics.h"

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

BattleActionDirectorInterface* BattleManagerFactory::createActionDirector() { return nullptr; }

// The call is virtual: a factory that overrides `createDataManager()` alone changes this store
// too.
BattleDataManager* BattleManagerFactory::createTutoDataManager() { return createDataManager(); }

BattleLayerManager* BattleManagerFactory::createTutoLayerManager() { return createLayerManager(); }

BattleLogics* BattleManagerFactory::createTutoLogics() { return createLogics(); }

BattleDataManager* BattleManagerFactory::createDebugDataManager() { return createDataManager(); }
