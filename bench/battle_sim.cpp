// A whole simulated battle (six units against three waves) with its frames per second, with
// the source asset pack beside an empty asset folder; each example battle through the
// simulator as a whole process (start, battle, saves, exit) and in process, as multiples of
// real time; a battle's set-up alone; and the rules' evaluation of one action (commands,
// targets, damage, drops).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BattleSimulator.h"
#include "battle/BattleActionData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"

extern char** environ;

namespace {

std::string example(const std::string& name) {
    std::ifstream in(std::string(BATTLESIM_EXAMPLES_DIR) + "/" + name + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string threeWaves() { return example("three_waves"); }

// Seconds of battle a run of frames stands for, at the simulator's default delta.
double battleSeconds(double frames) { return frames * static_cast<double>(BattleSimulator::Options{}.dt); }

// Runs the program once per iteration, its standard output thrown away.
void spawnEach(benchmark::State& state, std::vector<const char*> argv) {
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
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
    state.counters["x_real_time"] = benchmark::Counter(battleSeconds(static_cast<double>(frames)), benchmark::Counter::kIsRate);
}

void BM_WholeBattleSixUnitsThreeWaves(benchmark::State& state) { runBattles(state, "", 200000); }
BENCHMARK(BM_WholeBattleSixUnitsThreeWaves)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same battle over an empty asset folder: no direction steps, no skeletons to stage.
void BM_WholeBattleThreeWavesWithoutAssets(benchmark::State& state) {
    char pattern[] = "/tmp/bench-no-assets-XXXXXX";
    const char* empty = mkdtemp(pattern);
    if (!empty) return state.SkipWithError("no temporary folder");
    runBattles(state, std::string(empty) + "/", 20000);
    rmdir(empty);
}
BENCHMARK(BM_WholeBattleThreeWavesWithoutAssets)->Unit(benchmark::kMillisecond);

// The frames of the three-wave battle one by one, from the battle scene's first frame to the
// end, without the simulator's creation and the battle's load: the median frame is the steady
// cost of a frame of the scene, the steady mean that of all but the slowest hundredth (the
// actions' effects included), the mean adds the wave set-ups and overlays. Times of the last run.
void BM_ThreeWavesFrameByFrame(benchmark::State& state) {
    const std::string json = threeWaves();
    std::vector<double> times;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        times.clear();
        BattleSimulator sim(BattleSimulator::Options{});
        if (!sim.load(json)) {
            state.SkipWithError("battle refused");
            return;
        }
        state.ResumeTiming();
        for (;;) {
            const auto start = std::chrono::steady_clock::now();
            const bool more = sim.step();
            times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            if (!more) break;
        }
        for (double t : times) total += t;
    }
    std::sort(times.begin(), times.end());
    // The steady frames: all but the slowest hundredth (the battle's and the waves' set-ups,
    // the result overlays).
    const size_t steady = times.size() - times.size() / 100;
    double steadyTotal = 0;
    for (size_t i = 0; i < steady; ++i) steadyTotal += times[i];
    state.counters["steady_mean_frame_us"] = steady ? steadyTotal / static_cast<double>(steady) : 0.0;
    state.counters["frames"] = static_cast<double>(times.size());
    state.counters["median_frame_us"] = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters["p90_frame_us"] = times.empty() ? 0.0 : times[times.size() * 9 / 10];
    state.counters["mean_frame_us"] = times.empty() ? 0.0 : total / static_cast<double>(times.size() * state.iterations());
}
BENCHMARK(BM_ThreeWavesFrameByFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const kExamples[] = {"one_wave", "pvp", "three_waves", "wait_back", "wait_limit", "weak_party"};
constexpr int kExampleCount = static_cast<int>(sizeof kExamples / sizeof kExamples[0]);

// The frames of an example at the default seed, as the process computes them.
long framesOf(const std::string& name) {
    BattleSimulator sim(BattleSimulator::Options{});
    return sim.load(example(name)) ? sim.run().frames : 0;
}

// The same battles in this process: what the process adds is the difference.
void BM_SimulatorInProcess(benchmark::State& state) {
    const std::string name = kExamples[state.range(0)];
    state.SetLabel(name);
    const std::string json = example(name);
    long frames = 0;
    for (auto _ : state) {
        BattleSimulator sim(BattleSimulator::Options{});
        if (!sim.load(json)) {
            state.SkipWithError("battle refused");
            return;
        }
        frames = sim.run().frames;
    }
    state.counters["frames_per_battle"] = static_cast<double>(frames);
    state.counters["x_real_time"] = benchmark::Counter(battleSeconds(static_cast<double>(frames)),
                                                       benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SimulatorInProcess)->DenseRange(0, kExampleCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimulatorProcess(benchmark::State& state) {
    const std::string name = kExamples[state.range(0)];
    state.SetLabel(name);
    const long frames = framesOf(name);
    const std::string file = std::string(BATTLESIM_EXAMPLES_DIR) + "/" + name + ".json";
    spawnEach(state, {BATTLESIM_BINARY, file.c_str()});
    state.counters["frames_per_battle"] = static_cast<double>(frames);
    state.counters["x_real_time"] = benchmark::Counter(battleSeconds(static_cast<double>(frames)),
                                                       benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SimulatorProcess)->DenseRange(0, kExampleCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A battle's set-up in this process: the scene, the data setting, the staging and parsing of
// every character's skeleton files, the layers and the first stage's set-up, up to the frame
// that leaves it.
void BM_BattleSetUp(benchmark::State& state) {
    const std::string name = kExamples[state.range(0)];
    state.SetLabel(name);
    const std::string json = example(name);
    for (auto _ : state) {
        BattleSimulator sim(BattleSimulator::Options{});
        if (!sim.load(json)) {
            state.SkipWithError("battle refused");
            return;
        }
        while (sim.step() && sim.phase() <= BattleSystem::PHASE_SETUP_STAGE) {
        }
    }
}
BENCHMARK(BM_BattleSetUp)->DenseRange(0, kExampleCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An example's frames after its battle's set-up (from the frame that leaves the first stage's
// set-up to the end): the steady per-frame cost with the actions' starts, without the one-time
// set-up. Its own function, so a profile can keep to its frames.
__attribute__((noinline)) long playToEnd(BattleSimulator& sim) {
    long frames = 0;
    while (sim.step()) ++frames;
    return frames + 1;
}

void BM_FramesAfterSetUp(benchmark::State& state) {
    const std::string name = kExamples[state.range(0)];
    state.SetLabel(name);
    const std::string json = example(name);
    long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            BattleSimulator sim(BattleSimulator::Options{});
            if (!sim.load(json)) {
                state.SkipWithError("battle refused");
                return;
            }
            while (sim.step() && sim.phase() <= BattleSystem::PHASE_SETUP_STAGE) {
            }
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            frames = playToEnd(sim);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frame_us"] = frames ? seconds * 1e6 / static_cast<double>(frames * state.iterations()) : 0.0;
}
BENCHMARK(BM_FramesAfterSetUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// The process around a battle: start, the store of the battle JSON, the battle scene's set-up
// and first frame, exit; beside a process that does nothing, the floor of any start.
void BM_SimulatorProcessToFirstFrame(benchmark::State& state) {
    const std::string file = std::string(BATTLESIM_EXAMPLES_DIR) + "/pvp.json";
    spawnEach(state, {BATTLESIM_BINARY, file.c_str(), "--max-frames", "1"});
}
BENCHMARK(BM_SimulatorProcessToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EmptyProcess(benchmark::State& state) { spawnEach(state, {"/bin/true"}); }
BENCHMARK(BM_EmptyProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
