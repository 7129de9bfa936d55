#pragma once

#include <atomic>

namespace engine {

// Reference-counted base of every engine and game object. Must be the first base
// when a class also implements interfaces, which are then found by dynamic_cast.
class RefObject {
public:
    RefObject();
    RefObject(const RefObject&) = delete;
    RefObject& operator=(const RefObject&) = delete;
    virtual ~RefObject();

    void retain();
    void release();
    // Hands one reference to the current thread's innermost pool; logs an error
    // (and keeps the object alive) when no pool is open on this thread.
    RefObject* autorelease();
    unsigned refCount() const { return refs_.load(std::memory_order_relaxed); }

    // Does nothing; the scheduler calls it for per-frame updates, and some game
    // objects are updated directly by their owners.
    virtual void update(float dt);

    // Objects alive in the process, for tests that check a deletion happened.
    static long liveObjects();

private:
    std::atomic<unsigned> refs_{1};
};

// Answers obj autoreleased, or null when obj is null. Keeps the derived type.
template <class T>
T* autoreleased(T* obj) {
    if (obj) obj->autorelease();
    return obj;
}

// The creation idiom: construct, init(args...), answer autoreleased or null.
template <class T, class... Args>
T* createWith(Args&&... args) {
    T* obj = new T();
    if (!obj->init(static_cast<Args&&>(args)...)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

template <class T>
void safeRelease(T*& obj) {
    if (obj) {
        obj->release();
        obj = nullptr;
    }
}

// Retains the new value before releasing the old one, so assigning the same object is safe.
template <class T>
void assignRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace engine
