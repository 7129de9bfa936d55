// A six-unit battle suspend save through the game's save path: serialise, invert in
// memory, write "<path>.tmp", sync, rename; and the read back with the in-memory decode.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/data/SaveDataManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/testing/Journal.h"

using namespace engine;

namespace {

// Every value as text, as the saved records hold them: six units, each with its
// parameters, four commands and its running status effects.
RefDict* sixUnitSave() {
    // Each unit holds 60 parameters, a name, 4 x 25 command values and 4 x 6 effect values, 185
    // strings in all; six units and the key make 1111.
    RefDict* save = RefDict::create();
    RefArray* units = RefArray::create();
    for (int u = 1; u <= 6; ++u) {
        RefDict* unit = RefDict::create();
        // Values differ by unit and parameter: unit 1 runs from 1000 to 1000 + 59 * 37 = 3183.
        for (int p = 0; p < 60; ++p)
            unit->set("param_" + std::to_string(p), StringValue::create(std::to_string(u * 1000 + p * 37)));
        // The angle brackets and ampersand are characters that XML text must escape, so the name
        // is not plain filler.
        unit->set("name", StringValue::create("Unit name with <markup> & entities " + std::to_string(u)));
        RefArray* commands = RefArray::create();
        for (int c = 0; c < 4; ++c) {
            RefDict* command = RefDict::create();
            // The sum is a double, so std::to_string writes six decimals: c = 3 and k = 24 give
            // "24.750000".
            for (int k = 0; k < 25; ++k)
                command->set("cmd_" + std::to_string(k), StringValue::create(std::to_string(c * 0.25 + k)));
            commands->append(command);
        }
        unit->set("commands", commands);
        RefArray* effects = RefArray::create();
        for (int e = 0; e < 4; ++e) {
            RefDict* effect = RefDict::create();
            for (int k = 0; k < 6; ++k) effect->set("st_" + std::to_string(k), StringValue::create("true"));
            effects->append(effect);
        }
        unit->set("status_effects", effects);
        units->append(unit);
    }
    save->set("units", units);
    save->set("key", StringValue::create("0123456789abcdef0123456789abcdef"));
    return save;
}

// The process id keeps benchmark processes running at once off each other's file. Both benchmarks
// here share the path, so each removes the file when it finishes.
std::string tempSavePath() {
    return (std::filesystem::temp_directory_path() / ("vq-bench-save-" + std::to_string(getpid()) + ".plist"))
        .string();
}

void BattleSaveWrite(benchmark::State& state) {
    Journal::shared().setEnabled(false);
    PoolScope pool;
    RefDict* save = sixUnitSave();
    SaveDataManager* saves = SaveDataManager::create();
    const std::string path = tempSavePath();
    // The dictionary is built once outside the loop, so only saving is timed, and each iteration
    // saves over the same path.
    for (auto _ : state) benchmark::DoNotOptimize(saves->saveAsPlist(save, path));
    // The size comes from the finished file, so it must be read before the remove below.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BattleSaveWrite)->Unit(benchmark::kMicrosecond);

void BattleSaveRead(benchmark::State& state) {
    Journal::shared().setEnabled(false);
    PoolScope pool;
    SaveDataManager* saves = SaveDataManager::create();
    const std::string path = tempSavePath();
    // Written once before timing starts, so the loop measures loading alone, usually from the
    // system's page cache rather than the disk.
    saves->saveAsPlist(sixUnitSave(), path);
    for (auto _ : state) {
        // Each loaded dictionary belongs to one iteration; without this scope, pooled results
        // would gather in the outer pool until the benchmark ended.
        PoolScope iteration;
        benchmark::DoNotOptimize(saves->loadPlist(path));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BattleSaveRead)->Unit(benchmark::kMicrosecond);

}  // namespace
