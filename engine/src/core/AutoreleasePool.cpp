/*
 * Defers the release of objects until a pool is drained. Each thread has its own stack of pools,
 * which PoolScope pushes and pops, and add() uses the innermost. The main thread falls back on a
 * bottom pool that drainMain() empties.
 */
#include "engine/core/AutoreleasePool.h"

#include <thread>

#include "engine/core/RefObject.h"

namespace engine {

namespace {
// The main thread is the one that ran static initialisation.
const std::thread::id g_mainThread = std::this_thread::get_id();

struct ThreadPools {
    std::vector<AutoreleasePool*> stack;
};

AutoreleasePool& mainBottomPool() {
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

ThreadPools& threadPools() {
    thread_local ThreadPools pools;
    return pools;
}
}  // namespace

bool AutoreleasePool::isMainThread() { return std::this_thread::get_id() == g_mainThread; }

bool AutoreleasePool::add(RefObject* obj) {
    auto& stack = threadPools().stack;
    if (!stack.empty()) {
        stack.back()->objects_.push_back(obj);
        return true;
    }
    if (isMainThread()) {
        mainBottomPool().objects_.push_back(obj);
        return true;
    }
    // A worker thread with no open scope has no pool; false tells the caller that the object was
    // not taken.
    return false;
}

void AutoreleasePool::drainMain() { mainBottomPool().drain(); }

// Counts the innermost pool only, not the ones below it.
size_t AutoreleasePool::pendingCount() {
    auto& stack = threadPools().stack;
    if (!stack.empty()) return stack.back()->objects_.size();
    return isMainThread() ? mainBottomPool().objects_.size() : 0;
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects into this pool; keep going until empty.
    while (!objects_.empty()) {
        std::vector<RefObject*> batch;
        // Swapped out first because release() may add to objects_, which would invalidate a loop
        // over it.
        batch.swap(objects_);
        for (RefObject* obj : batch) obj->release();
    }
}

PoolScope::PoolScope() { threadPools().stack.push_back(&pool_); }

PoolScope::~PoolScope() {
    // Drained while still on the stack, so objects autoreleased by these releases land in this
    // pool and go in the same drain. Popped first, they would go to an outer pool or find none.
    pool_.drain();
    threadPools().stack.pop_back();
}

}  // namespace engine
