#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Tasks posted from any thread, run on the main thread once per frame step.
// Tasks posted while the queue drains wait for the next frame.
class MainThreadQueue {
public:
    static MainThreadQueue& shared();

    void post(std::function<void()> task);
    // Runs the tasks queued before this call; answers how many ran.
    size_t drain();
    size_t pending() const;

    void resetForTests();  // drops pending tasks
};

inline void postToMainThread(std::function<void()> task) { MainThreadQueue::shared().post(std::move(task)); }

}  // namespace engine
