#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace engine {

// The runtime's 48-bit linear congruential generator, bit-exact:
// X = (0x5DEECE66D * X + 0xB) mod 2^48; a raw draw is the top 31 bits.
class Random48 {
public:
    static Random48& shared();

    void seed(long seed);  // X = seed << 16 | 0x330E
    void seedFromClock();  // from Clock::nowSeconds()
    long nextRaw31();
    // u = raw * 2^-31, formed in single or double precision.
    float nextFloat();
    double nextDouble();
    // floor(u * count), clamped to count - 1; 0 when count is 0.
    size_t nextIndex(size_t count);
    uint64_t state() const { return state_; }

    // Raw values answered before the generator's own, in order.
    void script(long raw);
    void clearScript();
    size_t scriptedPending() const { return scripted_.size(); }
    // Draws made since the last reset, scripted ones included.
    uint64_t drawCount() const { return draws_; }

    void resetForTests();

private:
    uint64_t state_ = 0x1234ABCD330EULL;
    std::deque<long> scripted_;
    uint64_t draws_ = 0;
};

// Fisher-Yates as the runtime does it: for i = 1 .. n-1 swap i with raw mod (i + 1).
template <class Swap>
void shuffleIndices(size_t n, Swap swapFn, Random48& rng = Random48::shared()) {
    for (size_t i = 1; i < n; ++i) {
        size_t j = static_cast<size_t>(rng.nextRaw31()) % (i + 1);
        swapFn(i, j);
    }
}

// The system's arc4random, used only by the player-versus-player offence choice.
// Scripted values come first; once a value has been scripted the source stays scripted
// until reset, and a draw past the script is a failure (logged, then abort), never a silent
// real draw. Seeded, it answers from its own generator for the whole run instead.
class SystemRandom {
public:
    static SystemRandom& shared();
    uint32_t next();
    void script(uint32_t value);
    size_t scriptedPending() const;
    // Every later draw comes from a generator seeded here (the simulator's reproducible runs).
    void seed(long seed);
    // Back to the system's source, without script or seed.
    void useSystemSource();
    void resetForTests() { useSystemSource(); }
};

}  // namespace engine
