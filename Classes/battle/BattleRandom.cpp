/*
 * Wraps the shared generator with the battle's draw forms and remembers whether a seed was set on
 * purpose. A call to `seed()` must come before `seedFromClockUnlessSeeded()` to keep a replay's
 * stream.
 */
#include "battle/BattleRandom.h"

#include "engine/testing/EngineTestEnv.h"

BattleRandom& BattleRandom::shared() {
    static BattleRandom* instance = [] {
        auto* r = new BattleRandom();
        engine::registerTestReset("BattleRandom", [r] { r->resetForTests(); });
        return r;
    }();
    return *instance;
}

float BattleRandom::uniform() { return generator().nextFloat(); }

float BattleRandom::between(float low, float high) { return low + uniform() * (high - low); }

long BattleRandom::nextRaw() { return generator().nextRaw31(); }

void BattleRandom::seed(long seed) {
    generator().seed(seed);
    explicitSeed_ = true;
}

void BattleRandom::seedFromClockUnlessSeeded() {
    if (!explicitSeed_) generator().seedFromClock();
}

// Only the flag is cleared; the generator keeps its position in the stream.
void BattleRandom::resetForTests() { explicitSeed_ = false; }
