// One battle character's per-frame gauge update, and a full six-unit save and restore.
#include <benchmark/benchmark.h>

#include "app/data/SaveData.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleUnit.h"
#include "battle/CharacterCommand.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

namespace {

// Units are built from hand-made setup dictionaries, given a buff and an abnormal effect, and then
// measured in three ways: one gauge update, a full save with restore, and a quick save merged over
// a full one. Engine objects come from create calls, so each benchmark opens a pool first and
// holds what must outlive an iteration in a RefPtr or an array. Loops that create objects open an
// inner pool, which keeps temporaries from piling up.
engine::RefDict* unitSetup(int number) {
    engine::RefDict* record = engine::RefDict::create();
    auto putInt = [record](const char* key, long long v) { record->set(key, engine::IntValue::create(v)); };
    record->set("name", engine::StringValue::create("unit " + std::to_string(number)));
    record->set("spd", engine::FloatValue::create(60.0f + static_cast<float>(number)));
    record->set("mp_max", engine::FloatValue::create(400.0f));
    record->set("mp", engine::FloatValue::create(150.0f));
    putInt("m_card_id", 10000 + number);
    putInt("hp", 1200);
    putInt("hp_max", 1500);
    putInt("atk", 300);
    putInt("def", 200);
    putInt("re", 90);
    // Units 1 to 6 get the attributes 2, 3, 4, 5, 6 and 1.
    putInt("attribute", number % 6 + 1);
    for (int i = 1; i <= 4; ++i) putInt(("m_command_id" + std::to_string(i)).c_str(), i);
    engine::RefDict* setup = engine::RefDict::create();
    // The values sit one level down, under "character_data", in the dictionary that setupWithData
    // receives.
    setup->set("character_data", record);
    return setup;
}

// Call it with a pool open, and keep the result in a RefPtr or an array if it must outlast that
// pool.
BattleUnit* busyUnit(int number) {
    BattleUnit* unit = BattleUnit::createWithCharacterNumber(static_cast<unsigned>(number));
    unit->setupWithData(unitSetup(number));
    BattleBuffEffect* haste = BattleBuffEffect::create(BUFF_EFFECT_TYPE_SPEED);
    haste->setEffectValue(20);
    haste->setEffectiveTurn(3);
    unit->addBuffEffect(haste);
    BattleAbnormalEffect* poison = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON);
    poison->setEffectiveTurn(2);
    poison->setEffectValue(10);
    unit->addAbnormalEffect(poison);
    return unit;
}

void BM_GaugeUpdatePerFrame(benchmark::State& state) {
    // Declared before the RefPtr, so the unit's reference is dropped first and the pool ends last.
    engine::PoolScope pool;
    engine::RefPtr<BattleUnit> unit = busyUnit(1);
    for (auto _ : state) {
        // A wait of 100 or less goes back to 400, so the gauge has room left however many
        // iterations run.
        if (unit->getWait() <= 100.0f) unit->setWait(400.0f);
        // Set anew on each pass, so a status change made by the last update does not carry over.
        unit->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
        // The step is 1.2 / 30, or 0.04 seconds.
        unit->updateAT(1.2f / 30.0f);
        benchmark::DoNotOptimize(unit->getWait());
    }
}
BENCHMARK(BM_GaugeUpdatePerFrame);

void BM_SixUnitSaveAndRestore(benchmark::State& state) {
    engine::PoolScope pool;
    engine::RefPtr<engine::RefArray> party = engine::RefArray::create();
    for (int n = 1; n <= 6; ++n) party->append(busyUnit(n));
    for (auto _ : state) {
        // Its end is inside the loop, so freeing the temporaries counts in the measured time.
        engine::PoolScope iteration;
        for (size_t i = 0; i < party->count(); ++i) {
            auto* unit = party->atAs<BattleUnit>(i);
            SaveData* saved = unit->saveData();
            engine::RefDict* typed = unit->restoredLoadData(saved->getDataDictionary());
            // The restored state goes into a new unit with the same number; the party's own unit
            // stays the source for the next pass.
            BattleUnit* restored = BattleUnit::createWithCharacterNumber(unit->getCharacterNumber());
            restored->setupWithData(typed);
            benchmark::DoNotOptimize(restored->getHP());
        }
    }
}
BENCHMARK(BM_SixUnitSaveAndRestore);

}  // namespace

namespace {

// The quick save runs when the app goes to the background; the resume merges it over the full save.
void BM_SixUnitQuickSaveAndMerge(benchmark::State& state) {
    engine::PoolScope pool;
    engine::RefPtr<engine::RefArray> party = engine::RefArray::create();
    // Full saves are taken once, before the loop, which leaves their making out of the figure.
    engine::RefPtr<engine::RefArray> fulls = engine::RefArray::create();
    for (int n = 1; n <= 6; ++n) {
        BattleUnit* unit = busyUnit(n);
        party->append(unit);
        fulls->append(unit->saveData()->getDataDictionary());
    }
    for (auto _ : state) {
        engine::PoolScope iteration;
        for (size_t i = 0; i < party->count(); ++i) {
            auto* unit = party->atAs<BattleUnit>(i);
            engine::RefDict* quick = unit->saveDataFast()->getDataDictionary();
            // Converting the stored full save is part of each pass, so it is measured along with
            // the quick save and the merge.
            engine::RefDict* full = unit->restoredLoadData(fulls->atAs<engine::RefDict>(i));
            benchmark::DoNotOptimize(unit->restoredLoadDataFast(quick, full));
        }
    }
}
BENCHMARK(BM_SixUnitQuickSaveAndMerge);

}  // namespace
