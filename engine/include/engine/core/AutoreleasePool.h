#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class RefObject;

// One stack of pools per thread. The main thread has a bottom pool that the
// director drains once per frame; other threads open pools with PoolScope.
class AutoreleasePool {
public:
    // Adds obj to the innermost pool of the calling thread; false when none is open.
    static bool add(RefObject* obj);
    // Drains the main thread's bottom pool (end of every frame step).
    static void drainMain();
    // Objects waiting in the calling thread's innermost pool.
    static size_t pendingCount();
    static bool isMainThread();

    void drain();

private:
    std::vector<RefObject*> objects_;
    friend class PoolScope;
};

// Opens a pool on the calling thread for the scope's length, draining it at the end.
class PoolScope {
public:
    PoolScope();
    ~PoolScope();
    PoolScope(const PoolScope&) = delete;
    PoolScope& operator=(const PoolScope&) = delete;

private:
    AutoreleasePool pool_;
};

}  // namespace engine
