// Any battle text the server may answer goes through the whole intake without a crash, a
// hang or an unbounded allocation: refusal, conversion, set-up, the full and quick saves and
// the restore into a fresh data store. The corpus starts from the simulator's examples.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefDict.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/Journal.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/fuzz-battle-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) std::abort();
    engine::Files::shared().setWritablePath(std::string(dir) + "/");
    engine::Journal::shared().setEnabled(false);
    engine::Log::setEcho(false);
    BattleSystem* system = BattleSystem::sharedSystem();
    system->changeManagerToNormal();
    system->initSystem();
    return 0;
}

namespace {

BattleDataManager* freshStore() {
    BattleSystem* system = BattleSystem::sharedSystem();
    system->changeManagerToNormal();
    return system->getDataManager();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PoolScope pool;
    engine::Log::clear();
    BattleDataManager* store = freshStore();
    store->deleteAll();
    if (!store->saveBattleDataWithString(std::string(reinterpret_cast<const char*>(data), size))) return 0;

    store = freshStore();
    if (engine::RefDict* converted = store->createAllDataFromJSON()) store->setupAllData(converted);
    store->saveAll();
    store->saveAllFast();

    store = freshStore();
    store->initWithClearData();
    if (store->isSaveDataOfMake()) store->setupAllData(store->loadAll());
    store->deleteAll();
    return 0;
}
