// The web hub's intake of a battle JSON, in its two steps: parse plus checks (beside a bare
// RapidJSON parse of the same text, the floor), and the store (plist, invert, write, sync,
// rename) as its own figure.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <string>

#include "app/data/SaveDataManager.h"
#include "app/data/VQJSON.h"
#include "battle/BattleDataManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"

namespace {

// One battle text, read from the test fixtures on first use and then kept, feeds three benchmarks:
// a bare parse, the game's parse with its checks, and the store. All three report throughput over
// the length of that text, so their rates compare directly. The store runs in a test environment
// that must be torn down after its objects are gone.
const std::string& battleText() {
    static const std::string text = [] {
        std::string here = __FILE__;
        // Cuts the source path at its last "/bench/": "/src/bench/x.cpp" gives "/src". The
        // compiled path must contain that folder, and the source tree must be present at run time.
        std::string root = here.substr(0, here.rfind("/bench/"));
        return engine::Fixtures::readFile(root + "/tests/battle/fixtures/battle_normal.json");
    }();
    return text;
}

void BM_IntakeBareParse(benchmark::State& state) {
    const std::string& text = battleText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IntakeBareParse)->Unit(benchmark::kMicrosecond);

void BM_IntakeParseAndCheck(benchmark::State& state) {
    engine::Journal::shared().setEnabled(false);
    const std::string& text = battleText();
    for (auto _ : state) {
        engine::PoolScope iteration;
        VQJSON* json = VQJSON::createWithJSONString(text);
        // The null test comes first because the checks take a reference; an empty refusal means
        // the battle is accepted.
        if (!json || !BattleDataManager::refusalOfBattleJSON(*json).empty()) {
            state.SkipWithError("battle refused");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IntakeParseAndCheck)->Unit(benchmark::kMicrosecond);

void BM_IntakeStore(benchmark::State& state) {
    engine::Journal::shared().setEnabled(false);
    engine::EngineTestEnv env;
    env.setUp();
    // Switched off again after setUp, so that journal entries stay out of the timing whatever the
    // environment set.
    engine::Journal::shared().setEnabled(false);
    {
        // The inner block ends the pool and releases the manager before tearDown runs.
        engine::PoolScope pool;
        engine::RefPtr<SaveDataManager> saves = SaveDataManager::create();
        const std::string path = engine::Files::shared().writablePath() + BattleDataManager::JSON_FILE;
        const std::string& text = battleText();
        for (auto _ : state) {
            engine::PoolScope iteration;
            engine::RefDict* file = engine::RefDict::create();
            file->set(BattleDataManager::JSON_KEY, engine::StringValue::create(text));
            if (!saves->saveAsPlist(file, path)) {
                state.SkipWithError("store failed");
                // Leaves the loop instead of returning, so tearDown still runs after a failed
                // store.
                break;
            }
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    }
    env.tearDown();
}
BENCHMARK(BM_IntakeStore)->Unit(benchmark::kMicrosecond);

}  // namespace
