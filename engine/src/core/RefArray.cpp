/*
 * An ordered array of reference-counted objects that owns one reference per slot: adding retains,
 * removing releases. Null is refused on the way in, so stored elements are used without checks.
 * The create methods return autoreleased arrays, so a caller that keeps one has to retain it.
 */
#include "engine/core/RefArray.h"

#include "engine/platform/Log.h"
#include "engine/platform/Random48.h"

namespace engine {

RefArray* RefArray::create() { return autoreleased(new RefArray()); }

RefArray* RefArray::createWithCapacity(size_t capacity) {
    auto* a = new RefArray();
    a->items_.reserve(capacity);
    return autoreleased(a);
}

RefArray::~RefArray() { removeAll(); }

// Compares addresses, not contents, and finds the first match.
long RefArray::indexOf(const RefObject* obj) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == obj) return static_cast<long>(i);
    }
    return -1;
}

RefObject* RefArray::randomObject() const {
    if (items_.empty()) return nullptr;
    return items_[Random48::shared().nextIndex(items_.size())];
}

RefArray* RefArray::shallowCopy() const {
    // The copy shares the objects with this array; append() gives each a further reference.
    RefArray* copy = createWithCapacity(items_.size());
    for (RefObject* o : items_) copy->append(o);
    return copy;
}

void RefArray::append(RefObject* obj) {
    if (!obj) {
        Log::error(Log::engineTag(), "RefArray: null element refused");
        return;
    }
    obj->retain();
    items_.push_back(obj);
}

void RefArray::insert(RefObject* obj, size_t index) {
    if (!obj) {
        Log::error(Log::engineTag(), "RefArray: null element refused");
        return;
    }
    // An index past the end appends: 9 in an array of 3 becomes 3.
    if (index > items_.size()) index = items_.size();
    obj->retain();
    items_.insert(items_.begin() + static_cast<long>(index), obj);
}

void RefArray::removeAt(size_t index) {
    if (index >= items_.size()) return;
    RefObject* obj = items_[index];
    // Taken out before the release, which may run a destructor that looks at this array.
    items_.erase(items_.begin() + static_cast<long>(index));
    obj->release();
}

void RefArray::removeObject(const RefObject* obj) {
    long i = indexOf(obj);
    // Only the first occurrence goes; duplicates keep their slots and references.
    if (i >= 0) removeAt(static_cast<size_t>(i));
}

void RefArray::removeAll() {
    std::vector<RefObject*> old;
    // Emptied before any release, so code run by a destructor finds an empty array and may add to
    // it.
    old.swap(items_);
    for (RefObject* o : old) o->release();
}

void RefArray::swap(size_t a, size_t b) {
    if (a < items_.size() && b < items_.size()) std::swap(items_[a], items_[b]);
}

}  // namespace engine
