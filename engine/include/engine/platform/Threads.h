#pragma once

#include <cstddef>
#include <functional>
#include <mutex>

namespace engine {

// Detached workers, tracked so tests can wait for them to end.
class Threads {
public:
    // Runs fn on a new detached thread inside its own PoolScope.
    static void startDetached(std::function<void()> fn);
    // Blocks until every worker has ended or the timeout (real seconds) passes;
    // true when none is left running.
    static bool waitForWorkers(double timeoutSeconds);
    static size_t runningWorkers();
    // One process-wide lock for workers that must not overlap (the music fades).
    static std::mutex& processMutex();

    // Waits a while for stragglers, logging any that are still running.
    static void resetForTests();
};

}  // namespace engine
