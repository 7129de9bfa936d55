/*
 * Gives heap objects a shared-ownership count: retain adds a reference, release drops one and
 * deletes the object at the last, and autorelease leaves the drop to the pool open on the thread.
 */
#include "engine/core/RefObject.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
std::atomic<long> g_live{0};
}

RefObject::RefObject() { g_live.fetch_add(1, std::memory_order_relaxed); }

RefObject::~RefObject() { g_live.fetch_sub(1, std::memory_order_relaxed); }

void RefObject::retain() { refs_.fetch_add(1, std::memory_order_relaxed); }

void RefObject::release() {
    // fetch_sub returns the count before the drop, so 1 marks the last reference. Acquire-release
    // ordering makes other threads' earlier writes visible to the destructor.
    unsigned before = refs_.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 1) {
        delete this;
    } else if (before == 0) {
        Log::error(Log::engineTag(), "release of an object with no references");
    }
}

RefObject* RefObject::autorelease() {
    if (!AutoreleasePool::add(this)) {
        Log::error(Log::engineTag(), "autorelease with no pool open on this thread");
    }
    return this;
}

void RefObject::update(float) {}

long RefObject::liveObjects() { return g_live.load(std::memory_order_relaxed); }

}  // namespace engine
