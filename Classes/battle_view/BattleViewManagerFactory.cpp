/*
 * Supplies the battle's view-side managers by overriding the creation calls of the model's
 * factory. Callers reach these overrides through the current factory, so installShared() has to
 * run before they ask for a manager.
 */
#include "battle_view/BattleViewManagerFactory.h"

#include <typeinfo>

#include "battle_view/BattleActionDirector.h"
#include "battle_view/BattleTutoDataManager.h"
#include "battle_view/BattleTutoLayerManager.h"
#include "battle_view/BattleTutoLogics.h"
#include "devtools/BattleDebugDataManager.h"

void BattleViewManagerFactory::installShared() {
    // Static storage, because install() receives a bare pointer that must stay valid after this
    // call returns.
    static BattleViewManagerFactory factory;
    // Only over the defaults: a factory put in place before (a test's) stays.
    BattleManagerFactory& current = BattleManagerFactory::current();
    // typeid sees the object's real class, so a repeated call finds this factory in place and
    // changes nothing.
    if (typeid(current) == typeid(BattleManagerFactory)) install(&factory);
}

BattleActionDirectorInterface* BattleViewManagerFactory::createActionDirector() {
    return BattleActionDirector::create();
}

BattleDataManager* BattleViewManagerFactory::createTutoDataManager() { return BattleTutoDataManager::create(); }

BattleLayerManager* BattleViewManagerFactory::createTutoLayerManager() { return BattleTutoLayerManager::create(); }

BattleLogics* BattleViewManagerFactory::createTutoLogics() { return BattleTutoLogics::create(); }

BattleDataManager* BattleViewManagerFactory::createDebugDataManager() { return BattleDebugDataManager::create(); }
