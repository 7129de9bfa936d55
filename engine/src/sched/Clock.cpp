/*
 * Gives wall time and monotonic time in seconds, read from the system clocks or, in manual mode,
 * from two stored values that move only by set(), advance() or resetForTests(). One mutex guards
 * the mode and both values.
 */
#include "engine/sched/Clock.h"

#include <chrono>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
bool g_manual = false;
double g_wall = 1700000000.0;
double g_mono = 0.0;
}  // namespace

double Clock::nowSeconds() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_manual) return g_wall;
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double Clock::monotonic() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_manual) return g_mono;
    }
    using namespace std::chrono;
    // Real monotonic time counts from the first call that gets here, so it starts near zero.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

void Clock::useManual(bool manual) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_manual = manual;
}

bool Clock::isManual() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_manual;
}

void Clock::set(double seconds) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Must run before g_wall changes: the monotonic value moves by the same step, so setting the
    // wall 5 seconds ahead adds 5 to both.
    g_mono += seconds - g_wall;
    g_wall = seconds;
}

void Clock::advance(double seconds) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_wall += seconds;
    g_mono += seconds;
}

void Clock::resetForTests() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The reset leaves the clock in manual mode, not on system time.
    g_manual = true;
    g_wall = 1700000000.0;
    g_mono = 0.0;
}

}  // namespace engine
