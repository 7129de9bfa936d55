#include "engine/platform/Threads.h"

#include <chrono>
#include <condition_variable>
#include <thread>

#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
struct Tracker {
    std::mutex mutex;
    std::condition_variable ended;
    size_t running = 0;
};
Tracker& tracker() {
    static Tracker* t = new Tracker();  // outlives workers still running at exit
    return *t;
}
}  // namespace

void Threads::startDetached(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(tracker().mutex);
        ++tracker().running;
    }
    std::thread([fn = std::move(fn)] {
        {
            PoolScope pool;
            fn();
        }
        std::lock_guard<std::mutex> lock(tracker().mutex);
        --tracker().running;
        tracker().ended.notify_all();
    }).detach();
}

bool Threads::waitForWorkers(double timeoutSeconds) {
    std::unique_lock<std::mutex> lock(tracker().mutex);
    return tracker().ended.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                    [] { return tracker().running == 0; });
}

size_t Threads::runningWorkers() {
    std::lock_guard<std::mutex> lock(tracker().mutex);
    return tracker().running;
}

std::mutex& Threads::processMutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}

void Threads::resetForTests() {
    if (!waitForWorkers(10.0))
        Log::error("threads", std::to_string(runningWorkers()) + " worker(s) still running after a test");
}

}  // namespace engine
