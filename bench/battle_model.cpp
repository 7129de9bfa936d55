// The battle model's costs: taking in a full battle JSON (beside a bare RapidJSON parse of
// the same text; whole, and as parse plus checks and the store), a full suspend save and a
// quick save (written when the app goes to the background), each beside a bare write and
// fsync of its bytes, and one model frame of a six-against-five battle.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "app/data/SaveDataManager.h"
#include "app/data/VQJSON.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Plist.h"
#include "BenchFixtures.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"

namespace {

// A fresh battle system over temporary folders, its battle built from the fixture.
class BattleBench {
public:
    BattleBench() {
        engine::Journal::shared().setEnabled(false);
        env_.setUp();
        engine::Journal::shared().setEnabled(false);
        data()->saveBattleDataWithString(bench::normalBattleText());
        data()->initWithJSON();
        data()->saveAll();
    }
    ~BattleBench() { env_.tearDown(); }

    BattleSystem* system() const { return BattleSystem::sharedSystem(); }
    BattleDataManager* data() const { return system()->getDataManager(); }

private:
    engine::EngineTestEnv env_;
    engine::PoolScope pool_;
};

void BM_RapidJsonParseBattle(benchmark::State& state) {
    const std::string& text = bench::normalBattleText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonParseBattle)->Unit(benchmark::kMicrosecond);

// Parse, check and store the reply (the web hub's step).
void BM_BattleIntakeStore(benchmark::State& state) {
    BattleBench bench;
    const std::string& text = bench::normalBattleText();
    for (auto _ : state) {
        engine::PoolScope iteration;
        benchmark::DoNotOptimize(bench.data()->saveBattleDataWithString(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BattleIntakeStore)->Unit(benchmark::kMicrosecond);

// The intake in its two steps: parse plus checks (beside the bare parse above), then the
// store (plist, invert, write, sync, rename) on its own.
void BM_BattleIntakeParseAndCheck(benchmark::State& state) {
    engine::Journal::shared().setEnabled(false);
    const std::string& text = bench::normalBattleText();
    for (auto _ : state) {
        engine::PoolScope iteration;
        VQJSON* json = VQJSON::createWithJSONString(text);
        if (!json || !BattleDataManager::refusalOfBattleJSON(*json).empty()) {
            state.SkipWithError("battle refused");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BattleIntakeParseAndCheck)->Unit(benchmark::kMicrosecond);

void BM_BattleIntakeStoreStep(benchmark::State& state) {
    BattleBench bench;
    engine::RefPtr<SaveDataManager> saves = SaveDataManager::create();
    const std::string path = bench.data()->getSaveDirPath() + BattleDataManager::JSON_FILE;
    const std::string& text = bench::normalBattleText();
    for (auto _ : state) {
        engine::PoolScope iteration;
        engine::RefDict* file = engine::RefDict::create();
        file->set(BattleDataManager::JSON_KEY, engine::StringValue::create(text));
        if (!saves->saveAsPlist(file, path)) {
            state.SkipWithError("store failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BattleIntakeStoreStep)->Unit(benchmark::kMicrosecond);

// Read the stored reply back, convert it and build stage, party, waves and commands.
void BM_BattleIntakeBuild(benchmark::State& state) {
    BattleBench bench;
    for (auto _ : state) {
        engine::PoolScope iteration;
        bench.data()->initWithJSON();
        benchmark::DoNotOptimize(bench.data()->getUnits()->count());
    }
}
BENCHMARK(BM_BattleIntakeBuild)->Unit(benchmark::kMicrosecond);

void BM_FullSuspendSave(benchmark::State& state) {
    BattleBench bench;
    for (auto _ : state) {
        engine::PoolScope iteration;
        bench.data()->saveAll();
    }
}
BENCHMARK(BM_FullSuspendSave)->Unit(benchmark::kMicrosecond);

void BM_QuickSave(benchmark::State& state) {
    BattleBench bench;
    for (auto _ : state) {
        engine::PoolScope iteration;
        bench.data()->saveAllFast();
    }
}
BENCHMARK(BM_QuickSave)->Unit(benchmark::kMicrosecond);

// What a full save costs in memory, without the file system: the four files' dictionaries,
// and the same with each formatted and inverted as the save writes it.
void suspendSaveInMemory(benchmark::State& state, bool formatted) {
    BattleBench bench;
    BattleDataManager* data = bench.data();
    static const int ids[] = {BattleDataManager::SAVE_DATA_ID_STAGE, BattleDataManager::SAVE_DATA_ID_UNITS,
                              BattleDataManager::SAVE_DATA_ID_BATTLES, BattleDataManager::SAVE_DATA_ID_COMMANDS_MASTER};
    std::string text;
    size_t bytes = 0;
    for (auto _ : state) {
        engine::PoolScope iteration;
        bytes = 0;
        for (int id : ids) {
            SaveData* save = data->saveDataOfID(id);
            if (!formatted) continue;
            engine::Plist::dictToBytes(save->getDataDictionary(), text);
            SaveDataManager::invertInPlace(text);
            bytes += text.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
void BM_FullSuspendSaveDictionaries(benchmark::State& state) { suspendSaveInMemory(state, false); }
BENCHMARK(BM_FullSuspendSaveDictionaries)->Unit(benchmark::kMicrosecond);
void BM_FullSuspendSaveDocuments(benchmark::State& state) { suspendSaveInMemory(state, true); }
BENCHMARK(BM_FullSuspendSaveDocuments)->Unit(benchmark::kMicrosecond);

// The floor of a save: a bare write and fsync of the same bytes, file by file, with no
// formatting, inversion, temporary file or rename. A save's ratio to it is our own cost.
void bareWriteAndSync(benchmark::State& state, bool fast) {
    BattleBench bench;
    BattleDataManager* data = bench.data();
    if (fast) data->saveAllFast();
    std::vector<std::pair<std::string, std::string>> files;
    const int first = fast ? BattleDataManager::SAVE_DATA_ID_STAGE_FAST : BattleDataManager::SAVE_DATA_ID_STAGE;
    const int last = fast ? BattleDataManager::SAVE_DATA_ID_BATTLES_FAST : BattleDataManager::SAVE_DATA_ID_COMMANDS_MASTER;
    for (int id = first; id <= last; ++id) {
        const std::string path = data->savePathOfID(id);
        files.emplace_back(path + ".floor", engine::Fixtures::readFile(path));
    }
    for (auto _ : state) {
        for (const auto& file : files) {
            int fd = ::open(file.first.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            benchmark::DoNotOptimize(::write(fd, file.second.data(), file.second.size()));
            ::fsync(fd);
            ::close(fd);
        }
    }
}
void BM_FullSuspendSaveFloor(benchmark::State& state) { bareWriteAndSync(state, false); }
BENCHMARK(BM_FullSuspendSaveFloor)->Unit(benchmark::kMicrosecond);
void BM_QuickSaveFloor(benchmark::State& state) { bareWriteAndSync(state, true); }
BENCHMARK(BM_QuickSaveFloor)->Unit(benchmark::kMicrosecond);

// The battle-run frame with six units (one on the bench) against the second wave's five.
void BM_ModelFrameSixAgainstFive(benchmark::State& state) {
    BattleBench bench;
    BattleDataManager* data = bench.data();
    data->addRunningBattleDataIndexOfNextStage();
    data->setupStageStart();
    engine::RefArray* characters = data->getAllCharactersOfStage();
    characters->retain();
    for (auto _ : state) {
        engine::PoolScope iteration;
        bench::holdGauges(characters);
        bench.system()->changePhase(BattleSystem::PHASE_BATTLE_RUN);
        benchmark::DoNotOptimize(bench.system()->updateSystem(1.2f / 30.0f));
    }
    characters->release();
    // The run may have decided the wave: no enemies of the stage are left then.
    engine::RefArray* enemies = data->getEnemiesOfStage();
    state.counters["enemies"] = enemies ? static_cast<double>(enemies->count()) : 0.0;
}
BENCHMARK(BM_ModelFrameSixAgainstFive)->Unit(benchmark::kMicrosecond);

}  // namespace
