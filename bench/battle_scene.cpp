// The battle scene (7) as the game runs it: its first frame, which reads the root layer from
// its scene file and builds the screen's layers, and one battle-run frame of the whole game
// (the model step, the phase handler and every layer's frame) with six units (one on the
// bench) against five enemies, beside the model-only frame of bench_battle_model and the
// 33.3 ms a frame may take at 30 frames a second. The whole battle of the game is
// BM_WholeBattleSixUnitsThreeWaves in bench_battle_sim.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>
#include <string>

#include "BattleSimulator.h"
#include "BenchFixtures.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleScene.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"

namespace {

// The fixture's second wave (five enemies) as the battle's only one.
std::string sixAgainstFive() {
    rapidjson::Document doc;
    doc.Parse(bench::normalBattleText().c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("battles") || doc["battles"].Size() < 2) return {};
    rapidjson::Value second(doc["battles"][1], doc.GetAllocator());
    doc["battles"].Clear();
    doc["battles"].PushBack(second, doc.GetAllocator());
    doc["battle_count"].SetInt(1);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return buffer.GetString();
}

constexpr float kFrame = 1.0f / 30.0f;

void BM_BattleSceneFirstFrame(benchmark::State& state) {
    const std::string battle = sixAgainstFive();
    for (auto _ : state) {
        state.PauseTiming();
        auto sim = std::make_unique<BattleSimulator>(BattleSimulator::Options{});
        if (battle.empty() || !sim->load(battle)) {
            state.SkipWithError("battle refused");
            return;
        }
        state.ResumeTiming();
        // The scene comes in and its first frame builds the root from its description.
        engine::Director::shared().step(kFrame);
        state.PauseTiming();
        benchmark::DoNotOptimize(dynamic_cast<BattleScene*>(engine::Director::shared().runningScene()));
        sim.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BattleSceneFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BattleSceneGameFrameSixAgainstFive(benchmark::State& state) {
    const std::string battle = sixAgainstFive();
    BattleSimulator sim(BattleSimulator::Options{});
    if (battle.empty() || !sim.load(battle)) {
        state.SkipWithError("battle refused");
        return;
    }
    while (sim.step() && sim.phase() != BattleSystem::PHASE_BATTLE_RUN) {
    }
    if (sim.phase() != BattleSystem::PHASE_BATTLE_RUN) {
        state.SkipWithError("the battle never ran");
        return;
    }
    BattleSystem* system = BattleSystem::existingSystem();
    engine::RefArray* characters = system->getDataManager()->getAllCharactersOfStage();
    characters->retain();
    state.counters["characters"] = static_cast<double>(characters->count());
    for (auto _ : state) {
        engine::PoolScope iteration;
        // Nobody's gauge fills, so every timed frame stays a frame of the running battle.
        for (engine::RefObject* o : *characters) {
            auto* c = static_cast<BattleCharacter*>(o);
            if (c->getWait() <= 100.0f) {
                c->setWait(600.0f);
                c->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
            }
        }
        system->changePhase(BattleSystem::PHASE_BATTLE_RUN);
        engine::Director::shared().step(kFrame);
    }
    characters->release();
    state.counters["phase"] = system->getPhase();
}
BENCHMARK(BM_BattleSceneGameFrameSixAgainstFive)->Unit(benchmark::kMicrosecond);

}  // namespace
