#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/Random48.h"

// The battle's one random source: every draw of the model goes through here, over the
// shared 48-bit generator (so the engine's random array element draws from the same
// stream). Seed it, or script raw draws on the generator, to replay a battle.
class BattleRandom {
public:
    static BattleRandom& shared();

    // u = raw x 2^-31 in single precision: [0, 1], and 1.0 only for the largest raws.
    float uniform();
    // The rules' wait(low, high): low + u x (high - low).
    float between(float low, float high);
    // The runtime's lrand48(): a raw 31-bit draw.
    long nextRaw();
    // For i = 1 .. n - 1 swaps element i with element nextRaw() mod (i + 1).
    template <class T>
    void shuffle(std::vector<T>& list) {
        engine::shuffleIndices(
            list.size(), [&list](size_t a, size_t b) { std::swap(list[a], list[b]); }, generator());
    }

    // A seed set here wins over the clock seed the battle takes when it starts.
    void seed(long seed);
    void seedFromClockUnlessSeeded();
    bool hasExplicitSeed() const { return explicitSeed_; }
    engine::Random48& generator() { return engine::Random48::shared(); }

    void resetForTests();

private:
    bool explicitSeed_ = false;
};
