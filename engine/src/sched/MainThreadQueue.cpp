#include "engine/sched/MainThreadQueue.h"

#include <deque>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_tasks;
}  // namespace

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tasks.push_back(std::move(task));
}

size_t MainThreadQueue::drain() {
    std::unique_lock<std::mutex> lock(g_mutex);
    // Most frames have nothing to run: no batch then (a deque allocates as it is made).
    if (g_tasks.empty()) return 0;
    std::deque<std::function<void()>> batch;
    batch.swap(g_tasks);
    lock.unlock();
    for (auto& task : batch) task();
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_tasks.size();
}

void MainThreadQueue::resetForTests() {
    // Dropped outside the lock: a task's captures may post again as they go.
    std::deque<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(g_mutex);
    dropped.swap(g_tasks);
}

}  // namespace engine
