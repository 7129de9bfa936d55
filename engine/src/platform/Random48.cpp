/*
 * Provides two random sources: a 48-bit linear congruential generator with a reproducible
 * sequence, and a 32-bit source that normally asks the system. Both accept scripted values, which
 * are handed out before anything else. The second can also be seeded, and then draws from a
 * private instance of the first. Its state is guarded by a mutex, whereas the 48-bit generator
 * takes no lock of its own.
 */
#include "engine/platform/Random48.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "engine/platform/Log.h"
#include "engine/sched/Clock.h"

namespace engine {

namespace {
constexpr uint64_t kMask = (1ULL << 48) - 1;
constexpr uint64_t kA = 0x5DEECE66DULL;
constexpr uint64_t kC = 0xB;
}  // namespace

Random48& Random48::shared() {
    static Random48 rng;
    return rng;
}

void Random48::seed(long seed) {
    // The low 32 bits of the seed become the upper part of the state above a fixed 0x330E, as in
    // srand48: seed 1 gives 0x1330E. Higher seed bits are ignored.
    state_ = ((static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330E) & kMask;
}

void Random48::seedFromClock() { seed(static_cast<long>(Clock::nowSeconds())); }

long Random48::nextRaw31() {
    ++draws_;
    // A scripted value counts as a draw but leaves state_ alone, so the generated sequence later
    // resumes where it stood.
    if (!scripted_.empty()) {
        long v = scripted_.front();
        scripted_.pop_front();
        return v;
    }
    state_ = (kA * state_ + kC) & kMask;
    // Keeps the top 31 of 48 bits, giving 0 to 2147483647.
    return static_cast<long>(state_ >> 17);
}

// A float has 24 significant bits, so the largest draws round up and the result can be exactly
// 1.0.
float Random48::nextFloat() { return static_cast<float>(nextRaw31()) * (1.0f / 2147483648.0f); }

double Random48::nextDouble() { return static_cast<double>(nextRaw31()) / 2147483648.0; }

size_t Random48::nextIndex(size_t count) {
    if (count == 0) return 0;
    float u = nextFloat();
    auto i = static_cast<size_t>(u * static_cast<float>(count));
    // With count 10, a draw of 2147483647 gives 1.0 and index 10, which is pulled back to 9.
    return i >= count ? count - 1 : i;
}

void Random48::script(long raw) { scripted_.push_back(raw); }
void Random48::clearScript() { scripted_.clear(); }

void Random48::resetForTests() {
    scripted_.clear();
    draws_ = 0;
    seed(0);
}

namespace {
std::mutex g_sysMutex;
std::deque<uint32_t> g_sysScript;
bool g_sysScripted = false;
bool g_sysSeeded = false;
Random48 g_sysStream;
}  // namespace

SystemRandom& SystemRandom::shared() {
    static SystemRandom r;
    return r;
}

uint32_t SystemRandom::next() {
    {
        std::lock_guard<std::mutex> lock(g_sysMutex);
        if (!g_sysScript.empty()) {
            uint32_t v = g_sysScript.front();
            g_sysScript.pop_front();
            return v;
        }
        // The flag outlives the queue, so running out of scripted values stops the process instead
        // of quietly turning random.
        if (g_sysScripted) {
            Log::error("engine", "SystemRandom: a draw past the scripted values");
            std::fprintf(stderr, "SystemRandom: a draw past the scripted values\n");
            std::abort();
        }
        if (g_sysSeeded) {
            // Two raw draws give the full 32 bits arc4random has.
            auto high = static_cast<uint32_t>(g_sysStream.nextRaw31());
            auto low = static_cast<uint32_t>(g_sysStream.nextRaw31());
            // The shift binds before the xor: high fills bits 31 to 1, low covers bits 30 to 0.
            // Separate statements fix the order of the two draws.
            return high << 1 ^ low;
        }
    }
    return arc4random();
}

void SystemRandom::script(uint32_t value) {
    std::lock_guard<std::mutex> lock(g_sysMutex);
    g_sysScript.push_back(value);
    g_sysScripted = true;
}

size_t SystemRandom::scriptedPending() const {
    std::lock_guard<std::mutex> lock(g_sysMutex);
    return g_sysScript.size();
}

void SystemRandom::seed(long seed) {
    std::lock_guard<std::mutex> lock(g_sysMutex);
    // Values still scripted are used up before this stream, and once scripting is on the seed has
    // no effect until useSystemSource() clears it.
    g_sysStream.seed(seed);
    g_sysSeeded = true;
}

void SystemRandom::useSystemSource() {
    std::lock_guard<std::mutex> lock(g_sysMutex);
    g_sysScript.clear();
    g_sysScripted = false;
    g_sysSeeded = false;
}

}  // namespace engine
