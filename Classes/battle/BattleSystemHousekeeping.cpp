#include "battle/BattleSystemHousekeeping.h"

#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"

namespace {
BattleDataManager* store() { return BattleSystem::sharedSystem()->getDataManager(); }
}  // namespace

void BattleSystemHousekeeping::installShared() {
    static BattleSystemHousekeeping housekeeping;
    install(&housekeeping);
}

bool BattleSystemHousekeeping::isSaveData() { return store()->isSaveData(); }

bool BattleSystemHousekeeping::isSaveDataOfNoClearConnect() { return store()->isSaveDataOfNoClearConnect(); }

void BattleSystemHousekeeping::ensureSystem() { BattleSystem::sharedSystem(); }

void BattleSystemHousekeeping::saveForSuspend() { BattleSystem::sharedSystem()->saveForSuspend(); }

void BattleSystemHousekeeping::initWithClearData() { store()->initWithClearData(); }

void BattleSystemHousekeeping::deleteAll() { store()->deleteAll(); }

void BattleSystemHousekeeping::destroySystem() { BattleSystem::Destroy(); }

bool BattleSystemHousekeeping::saveBattleDataWithString(const std::string& text) {
    return store()->saveBattleDataWithString(text);
}
