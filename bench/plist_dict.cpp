// A 1,000-entry dictionary plist, as the battle saves hold: write and read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Plist.h"
#include "engine/testing/Journal.h"

using namespace engine;

namespace {

// Nothing here releases the dictionary or its values, so each benchmark opens a PoolScope before
// calling this.
RefDict* makeDict() {
    RefDict* dict = RefDict::create();
    for (int i = 0; i < 1000; ++i) {
        std::string key = "entry_" + std::to_string(i);
        // Each kind of value gets 250 of the 1,000 keys, chosen by i % 4.
        switch (i % 4) {
            // The text holds characters that are special in XML.
            case 0: dict->set(key, StringValue::create("text & <value> " + std::to_string(i))); break;
            // The LL suffix makes the product 64-bit; the largest is 997 * 7919 = 7,895,243.
            case 1: dict->set(key, IntValue::create(i * 7919LL)); break;
            // Multiples of 0.125 are exact in binary, such as 0.25 for i = 2.
            case 2: dict->set(key, DoubleValue::create(i * 0.125)); break;
            // Only i % 4 == 3 arrives here, so the values alternate: 3 gives true, 7 gives false,
            // 11 gives true.
            default: dict->set(key, BoolValue::create(i % 8 == 3)); break;
        }
    }
    return dict;
}

// The process id keeps two benchmark processes running at once from writing the same file.
std::string tempPath() {
    return (std::filesystem::temp_directory_path() / ("vq-bench-" + std::to_string(getpid()) + ".plist")).string();
}

void PlistDictWriteBytes(benchmark::State& state) {
    Journal::shared().setEnabled(false);
    PoolScope pool;
    RefDict* dict = makeDict();
    std::string bytes;
    for (auto _ : state) {
        Plist::dictToBytes(dict, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(PlistDictWriteBytes);

void PlistDictReadBytes(benchmark::State& state) {
    Journal::shared().setEnabled(false);
    PoolScope pool;
    std::string bytes;
    // Encoded once before the loop, so the timing covers the read alone.
    Plist::dictToBytes(makeDict(), bytes);
    for (auto _ : state) {
        // Frees what each read autoreleases; without it those objects would pile up in the outer
        // pool until the benchmark ends.
        PoolScope iteration;
        benchmark::DoNotOptimize(Plist::dictFromBytes(bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(PlistDictReadBytes);

// Through the file system: the atomic write (with its sync) and the read back.
void PlistDictFileRoundTrip(benchmark::State& state) {
    Journal::shared().setEnabled(false);
    PoolScope pool;
    RefDict* dict = makeDict();
    std::string path = tempPath();
    for (auto _ : state) {
        PoolScope iteration;
        Plist::dictToFile(dict, path);
        benchmark::DoNotOptimize(Plist::dictFromFile(path));
    }
    // Every pass uses the same path, so one removal after the loop is enough.
    std::filesystem::remove(path);
}
BENCHMARK(PlistDictFileRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
