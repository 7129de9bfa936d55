// A whole simulated battle (six units against three waves) with its frames per second, with
// the source asset pack beside an empty asset folder, and the rules' evaluation of one
// action (commands, targets, damage, drops).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "BattleSimulator.h"
#include "battle/BattleActionData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"

namespace {

std::string threeWaves() {
    std::ifstream in(std::string(BATTLESIM_EXAMPLES_DIR) + "/three_waves.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whole battles, a new seed each; assetsDir "" for the source pack.
void runBattles(benchmark::State& state, const std::string& assetsDir, long maxFrames) {
    const std::string json = threeWaves();
    long frames = 0;
    long seed = 1;
    for (auto _ : state) {
        BattleSimulator::Options options;
        options.seed = seed++;
        options.assetsDir = assetsDir;
        options.maxFrames = maxFrames;
        BattleSimulator sim(options);
        if (!sim.load(json)) {
            state.SkipWithError("battle refused");
            return;
        }
        BattleSimulator::Outcome outcome = sim.run();
        frames += outcome.frames;
        benchmark::DoNotOptimize(outcome.actions);
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_battle"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BM_WholeBattleSixUnitsThreeWaves(benchmark::State& state) { runBattles(state, "", 200000); }
BENCHMARK(BM_WholeBattleSixUnitsThreeWaves)->Unit(benchmark::kMillisecond);

// The same battle over an empty asset folder: no direction steps, no skeletons to stage.
void BM_WholeBattleThreeWavesWithoutAssets(benchmark::State& state) {
    char pattern[] = "/tmp/bench-no-assets-XXXXXX";
    const char* empty = mkdtemp(pattern);
    if (!empty) return state.SkipWithError("no temporary folder");
    runBattles(state, std::string(empty) + "/", 20000);
    rmdir(empty);
}
BENCHMARK(BM_WholeBattleThreeWavesWithoutAssets)->Unit(benchmark::kMillisecond);

void BM_RulesOfOneAction(benchmark::State& state) {
    BattleSimulator sim(BattleSimulator::Options{});
    if (!sim.load(threeWaves())) {
        state.SkipWithError("battle refused");
        return;
    }
    while (sim.step() && sim.phase() != BattleSystem::PHASE_BATTLE_RUN) {
    }
    BattleDataManager* data = BattleSystem::sharedSystem()->getDataManager();
    for (auto _ : state) {
        engine::PoolScope pool;
        engine::RefPtr<BattleActionData> action = BattleActionData::create();
        action->setActionCharaNumber(static_cast<unsigned>(state.iterations() % 5) + 1);
        data->resultingInAction(action.get());
        benchmark::DoNotOptimize(action->getResults(0));
        data->clearDropItem();
    }
}
BENCHMARK(BM_RulesOfOneAction);

}  // namespace
