/*
 * Forwards the shell's housekeeping calls to the battle system singleton or to the data store it
 * owns, and keeps no battle state itself. Start-up calls installShared() once, and later requests
 * reach these overrides through the shell's shared instance.
 */
#include "battle/BattleSystemHousekeeping.h"

#include <typeinfo>

#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"

namespace {
// Looked up again on every call, since destroySystem() can tear the system down between two calls
// and a kept pointer would dangle.
BattleDataManager* store() { return BattleSystem::sharedSystem()->getDataManager(); }
}  // namespace

void BattleSystemHousekeeping::installShared() {
    static BattleSystemHousekeeping housekeeping;
    // Only over the shell's default: an implementation put in place before (a test's) stays.
    BattleHousekeeping& current = BattleHousekeeping::shared();
    // typeid reads the dynamic type through the reference, so a subclass doesn't match and a
    // repeated call changes nothing.
    if (typeid(current) == typeid(BattleHousekeeping)) install(&housekeeping);
}

bool BattleSystemHousekeeping::isSaveData() { return store()->isSaveData(); }

bool BattleSystemHousekeeping::isSaveDataOfNoClearConnect() { return store()->isSaveDataOfNoClearConnect(); }

void BattleSystemHousekeeping::ensureSystem() { BattleSystem::sharedSystem(); }

void BattleSystemHousekeeping::setupAttackTypeConfigs() { store()->setupAttackTypeConfigs(); }

void BattleSystemHousekeeping::saveForSuspend() { BattleSystem::sharedSystem()->saveForSuspend(); }

void BattleSystemHousekeeping::initWithClearData() { store()->initWithClearData(); }

void BattleSystemHousekeeping::deleteAll() { store()->deleteAll(); }

void BattleSystemHousekeeping::destroySystem() { BattleSystem::Destroy(); }

bool BattleSystemHousekeeping::saveBattleDataWithString(const std::string& text) {
    return store()->saveBattleDataWithString(text);
}
