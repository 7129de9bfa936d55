#include <benchmark/benchmark.h>

#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "BattleSceneBench.h"
#include "BenchFixtures.h"
#include "app/data/GameSettings.h"
#include "app/data/VQFileUtils.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQScene.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleScene.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/platform/Files.h"
#include "engine/sched/Clock.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace {

// The normal fixture with its five-enemy wave alone, so the six units meet five enemies.
std::string sixAgainstFive() {
    rapidjson::Document doc;
    const std::string& text = bench::normalBattleText();
    doc.Parse(text.data(), text.size());
    rapidjson::Value& battles = doc["battles"];
    rapidjson::Value wave(battles[1], doc.GetAllocator());
    battles.Clear();
    battles.PushBack(wave, doc.GetAllocator());
    doc["battle_count"].SetInt(1);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return out.GetString();
}

using SceneBench = bench::BattleSceneBench;

// Scene 7's first frame: the scene enters and its root layer is read from its description,
// bound to its placeholders and registered.
void BM_BattleSceneFirstFrame(benchmark::State& state) {
    SceneBench bench;
    const std::string json = sixAgainstFive();
    for (auto _ : state) {
        state.PauseTiming();
        SceneBench::start(json);
        state.ResumeTiming();
        SceneBench::frame();
        state.PauseTiming();
        SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
        SceneBench::frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BattleSceneFirstFrame)->Unit(benchmark::kMicrosecond);

// A frame of phase 20 with six units against five enemies: the model step, then the
// bar, stage, combo and panels; no one becomes ready, so the frame stays in the phase.
void BM_BattleSceneGameFrameSixAgainstFive(benchmark::State& state) {
    SceneBench bench;
    SceneBench::start(sixAgainstFive());
    for (int i = 0; i < 20000 && SceneBench::phase() != BattleSystem::PHASE_BATTLE_RUN; ++i) SceneBench::frame();
    BattleSystem* system = BattleSystem::existingSystem();
    if (!system || system->getPhase() != BattleSystem::PHASE_BATTLE_RUN) {
        state.SkipWithError("the battle did not reach phase 20");
        return;
    }
    engine::RefArray* characters = system->getDataManager()->getAllCharactersOfStage();
    characters->retain();
    for (auto _ : state) {
        for (engine::RefObject* o : *characters) {
            auto* c = static_cast<BattleCharacter*>(o);
            if (c->getWait() <= 100.0f) {
                c->setWait(600.0f);
                c->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
            }
        }
        system->changePhase(BattleSystem::PHASE_BATTLE_RUN);
        SceneBench::frame();
    }
    characters->release();
    state.counters["enemies"] = static_cast<double>(system->getDataManager()->getEnemiesOfStage()->count());
}
BENCHMARK(BM_BattleSceneGameFrameSixAgainstFive)->Unit(benchmark::kMicrosecond);

}  // namespace
