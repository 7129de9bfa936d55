// Filling the battle's skeleton cache for eleven characters (six units, five enemies) that
// share six master ids, beside eleven distinct ones: each master id is staged and parsed
// once. The source asset pack's skeletons, staged into a temporary writable folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data/ResourcesManager.h"
#include "app/data/VQFileUtils.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/MotionResources.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/testing/Journal.h"

namespace {

engine::RefDict* dict(std::initializer_list<std::pair<const char*, engine::RefObject*>> entries) {
    engine::RefDict* d = engine::RefDict::create();
    for (const auto& e : entries) d->set(e.first, e.second);
    return d;
}
engine::IntValue* I(long long v) { return engine::IntValue::create(v); }

// Only the master id and the attack type vary; the other stats are fixed so that characters differ
// as little as possible in setup. The record sits one level down, under "character_data".
engine::RefDict* character(int masterId, int attackType) {
    engine::RefDict* record = dict({{"name", engine::StringValue::create("c")}, {"m_card_id", I(masterId)},
                                    {"atk_type", I(attackType)}, {"hp", I(500)}, {"hp_max", I(500)},
                                    {"atk", I(100)}, {"def", I(50)}, {"re", I(30)}, {"spd", I(50)},
                                    {"attribute", I(1)}, {"move", I(1)}, {"size", I(1)},
                                    {"m_command_id1", I(1)}, {"m_command_id2", I(1)}, {"m_command_id3", I(1)},
                                    {"m_command_id4", I(1)}});
    return dict({{"character_data", record}});
}

// Six units and one wave of five enemies with these master ids, in the data store.
void setUpBattle(const std::vector<int>& masterIds) {
    engine::RefArray* units = engine::RefArray::create();
    engine::RefArray* enemies = engine::RefArray::create();
    // The first six ids become units and the rest enemies. Units take attack types 1 to 5 by index
    // and then wrap, so indexes 0 to 5 give 1, 2, 3, 4, 5, 1; each enemy gets 6.
    for (size_t i = 0; i < masterIds.size(); ++i) {
        (i < 6 ? units : enemies)->append(character(masterIds[i], i < 6 ? 1 + static_cast<int>(i % 5) : 6));
    }
    engine::RefArray* commands = engine::RefArray::create();
    commands->append(dict({{"id", I(1)}, {"type", I(1)}, {"target", I(1)}, {"num", I(1)}, {"atk", I(100)}}));
    engine::RefArray* waves = engine::RefArray::create();
    // vs_num is taken from the array itself, so it matches the enemies listed: 5 for eleven ids.
    // The single wave likewise matches the battle_count of 1 below.
    waves->append(dict({{"vs_num", I(static_cast<long long>(enemies->count()))}, {"vss", enemies}}));
    BattleSystem::sharedSystem()->getDataManager()->setupAllData(
        dict({{"stage_data_dic", dict({{"key", engine::StringValue::create("k")}, {"battle_count", I(1)}})},
              {"commands", commands},
              {"mys", units},
              {"battles", waves}}));
}

// Runs one benchmark over the given ids: points the file layer at a fresh folder, sets the battle
// up once, then times only the filling of a new cache per pass.
void fill(benchmark::State& state, const std::vector<int>& masterIds) {
    // mkdtemp replaces the X's in place and returns this same array, so it must be writable and
    // must outlive the last use of the folder's name.
    char pattern[] = "/tmp/bench-skeletons-XXXXXX";
    const char* writable = mkdtemp(pattern);
    if (!writable) return state.SkipWithError("no temporary folder");
    engine::Journal::shared().setEnabled(false);
    engine::Files& files = engine::Files::shared();
    // The writable path comes first, so that VQFileUtils is asked for its path only once the
    // temporary folder is in place.
    files.setWritablePath(std::string(writable) + "/");
    files.setAssetRoot(VQ_SOURCE_ASSETS);
    files.setSearchPaths({VQFileUtils::writablePathForApp()});
    BattleSkeletonStaging::installShared();
    {
        // The inner block drains this pool before the folder is deleted below. It also has to be
        // open before the setup, which creates its many objects without releasing them.
        engine::PoolScope pool;
        setUpBattle(masterIds);
        ResourcesManager::sharedManager()->createDirectoryOfBattleTemp();
        for (auto _ : state) {
            // Each pass makes its own cache and drops what it autoreleased. The temporary folder
            // is not emptied between passes, so files staged earlier can still be there.
            engine::PoolScope inner;
            MotionResources* cache = MotionResources::create();
            cache->setupCharactersSpineData();
            benchmark::DoNotOptimize(cache->getSpineData());
        }
        BattleSystem::Destroy();
    }
    // With an error_code, remove_all reports failure there instead of throwing, and a failed
    // clean-up does not affect the result.
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
}

void BM_SkeletonCacheElevenCharactersOfSixMasterIds(benchmark::State& state) {
    // The units hold four distinct ids and the enemies two, which makes the six.
    fill(state, {10011, 10023, 10011, 10023, 10035, 10047, 50011, 50012, 50011, 50012, 50011});
}
BENCHMARK(BM_SkeletonCacheElevenCharactersOfSixMasterIds)->Unit(benchmark::kMicrosecond);

void BM_SkeletonCacheElevenDistinctMasterIds(benchmark::State& state) {
    // Same split of six and five as above with no id repeated, so the gap between the two timings
    // reflects five more distinct skeletons.
    fill(state, {10011, 10023, 10035, 10047, 10058, 10069, 50011, 50012, 50013, 50021, 50022});
}
BENCHMARK(BM_SkeletonCacheElevenDistinctMasterIds)->Unit(benchmark::kMicrosecond);

}  // namespace
