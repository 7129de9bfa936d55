// One command's directions built from its file (read anew, as each executed command does)
// beside the same built from a dictionary read once; one whole action through the action
// director beside building its directions alone. The three-wave battle, at its first
// battle-run frame, with the source asset pack.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BattleSimulator.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle/CharacterCommand.h"
#include "battle_view/BattleActionDirector.h"
#include "battle_view/BattleCommandDirectionData.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"

namespace {

// A file that cannot be opened gives an empty text here, without an error of its own.
std::string threeWaves() {
    std::ifstream in(std::string(BATTLESIM_EXAMPLES_DIR) + "/three_waves.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The battle at its first frame of battle run, and one computed action of unit 1.
struct Battle {
    // Declared before action and therefore destroyed after it, since members go in reverse order:
    // the action is released while the simulator still exists.
    std::unique_ptr<BattleSimulator> sim;
    engine::RefPtr<BattleActionData> action;
    bool ready = false;

    Battle() {
        sim.reset(new BattleSimulator(BattleSimulator::Options{}));
        if (!sim->load(threeWaves())) return;
        // The phase is looked at after a step, so at least one step runs. The loop also ends when
        // step() returns false, in which case the battle run may not have been reached.
        while (sim->step() && sim->phase() != BattleSystem::PHASE_BATTLE_RUN) {
        }
        action = newAction();
        // Stays false after a failed load or when the action has no command 0; the benchmarks
        // check it before they use the action.
        ready = action && action->getCommand(0);
    }
    static BattleDataManager* data() { return BattleSystem::sharedSystem()->getDataManager(); }
    // Computes a fresh action against the current battle data, then clears the drops so that
    // repeated calls do not pile them up. The result is not retained here: the constructor keeps
    // it in a RefPtr, and the timed loops use it within their PoolScope.
    static BattleActionData* newAction() {
        BattleActionData* a = BattleActionData::create();
        a->setActionCharaNumber(1);
        data()->resultingInAction(a);
        data()->clearDropItem();
        return a;
    }
    // Every character back to full health, so the battle stays as it was.
    static void heal() {
        // Restores hit points alone. Without it, damage from earlier iterations would add up and
        // later ones would measure a different battle.
        for (engine::RefObject* o : engine::each(data()->getAllCharactersOfStage())) {
            auto* c = static_cast<BattleCharacter*>(o);
            c->setHP(c->getHPMax());
        }
    }
};

// The action is computed once before the loop, so the timing covers reading the file and building
// the directions. The pool inside the loop frees each iteration's objects, which keeps memory
// level and makes their release part of the time.
void BM_CommandDirectionsFromItsFile(benchmark::State& state) {
    Battle battle;
    if (!battle.ready) return state.SkipWithError("no battle");
    CharacterCommand* command = battle.action->getCommand(0);
    engine::RefArray* results = battle.action->getResults(0);
    for (auto _ : state) {
        engine::PoolScope pool;
        BattleCommandDirectionData* directions = BattleCommandDirectionData::create();
        directions->createDirections(command, results, 1);
        benchmark::DoNotOptimize(directions->getExecutableDirections());
    }
}
BENCHMARK(BM_CommandDirectionsFromItsFile);

void BM_CommandDirectionsFromAParsedDictionary(benchmark::State& state) {
    Battle battle;
    if (!battle.ready) return state.SkipWithError("no battle");
    CharacterCommand* command = battle.action->getCommand(0);
    engine::RefArray* results = battle.action->getResults(0);
    // Read outside the timed loop and held by a RefPtr, so it outlives the pool of each iteration.
    // The gap to the benchmark above is then roughly the cost of loading the file.
    engine::RefPtr<engine::RefDict> file = BattleCommandDirectionData::loadDirectionData(command->getEffectFileID());
    for (auto _ : state) {
        engine::PoolScope pool;
        BattleCommandDirectionData* directions = BattleCommandDirectionData::create();
        directions->createDirectionsWithFileData(command, results, 1, file.get());
        benchmark::DoNotOptimize(directions->getExecutableDirections());
    }
}
BENCHMARK(BM_CommandDirectionsFromAParsedDictionary);

void BM_WholeActionThroughTheDirector(benchmark::State& state) {
    Battle battle;
    if (!battle.ready) return state.SkipWithError("no battle");
    BattleSystem* system = BattleSystem::sharedSystem();
    // The cast yields null if the system holds another kind of director, and the benchmark then
    // reports an error instead of timing something else.
    auto* director = dynamic_cast<BattleActionDirector*>(system->getActionDirector());
    if (!director) return state.SkipWithError("no director");
    long frames = 0;
    for (auto _ : state) {
        engine::PoolScope pool;
        Battle::heal();
        // Set before the action is queued and executed, because the loop below runs just as long
        // as this phase is the requested one.
        system->changePhase(BattleSystem::PHASE_BATTLE_IN_ACTION_RUN);
        Battle::data()->getActionQueue()->enqueue(Battle::newAction());
        director->executeAction();
        // The updates pass no time, so this counts the steps the director needs, not waiting. The
        // limit of 10000 ends an action that never requests another phase.
        for (int step = 0; step < 10000 && system->getRequestedPhase() == BattleSystem::PHASE_BATTLE_IN_ACTION_RUN;
             ++step) {
            director->update(0.0f);
            ++frames;
        }
    }
    // Averaged over the iterations: 3000 steps in 100 iterations are reported as 30.
    state.counters["director_steps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeActionThroughTheDirector);

// Heals and computes a new action in each iteration just as the director benchmark does, so that
// work is in both figures and the comparison shows what running the action through the director
// adds.
void BM_DirectionsOfEachCommandOfTheAction(benchmark::State& state) {
    Battle battle;
    if (!battle.ready) return state.SkipWithError("no battle");
    for (auto _ : state) {
        engine::PoolScope pool;
        Battle::heal();
        BattleActionData* action = Battle::newAction();
        for (int id : action->getActionIds()) {
            BattleCommandDirectionData* directions = BattleCommandDirectionData::create();
            directions->createDirections(action->getCommand(id), action->getResults(id), 1);
            benchmark::DoNotOptimize(directions->getExecutableDirections());
        }
    }
}
BENCHMARK(BM_DirectionsOfEachCommandOfTheAction);

}  // namespace
