/*
 * Keeps RefObject pointers in a vector and lends them out: the inline accessors return the bare
 * pointer without retaining it, so a caller that needs an element after its removal must retain it
 * first. The each helper turns a possibly null array into a range for a loop.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/RefObject.h"

namespace engine {

// An ordered array that retains its elements.
class RefArray : public RefObject {
public:
    static RefArray* create();
    static RefArray* createWithCapacity(size_t capacity);
    ~RefArray() override;

    size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // With three elements, index 3 answers null, and so does -1, which converts to a huge size_t.
    RefObject* at(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    // Null means either an index out of range or an element of another type.
    template <class T>
    T* atAs(size_t index) const { return dynamic_cast<T*>(at(index)); }
    RefObject* last() const { return items_.empty() ? nullptr : items_.back(); }
    // Index of the first identical object, or -1.
    long indexOf(const RefObject* obj) const;
    bool contains(const RefObject* obj) const { return indexOf(obj) >= 0; }
    // One draw from the shared 48-bit generator; null when empty.
    RefObject* randomObject() const;
    RefArray* shallowCopy() const;  // autoreleased

    void append(RefObject* obj);
    void insert(RefObject* obj, size_t index);
    void removeAt(size_t index);
    void removeObject(const RefObject* obj);  // the first identical one
    void removeAll();
    void swap(size_t a, size_t b);

    std::vector<RefObject*>::const_iterator begin() const { return items_.begin(); }
    std::vector<RefObject*>::const_iterator end() const { return items_.end(); }
    const std::vector<RefObject*>& items() const { return items_; }

private:
    // The vector itself counts no references, so each change made here needs its matching retain
    // or release.
    std::vector<RefObject*> items_;
};

// Null-safe iteration: for (RefObject* o : each(maybeNullArray)).
struct RefArrayRange {
    // Not retained: the array must outlive the loop, and adding or removing elements inside it can
    // invalidate the iterators.
    const RefArray* array;
    std::vector<RefObject*>::const_iterator begin() const {
        static const std::vector<RefObject*> none;
        return array ? array->begin() : none.begin();
    }
    std::vector<RefObject*>::const_iterator end() const {
        static const std::vector<RefObject*> none;
        return array ? array->end() : none.end();
    }
};
inline RefArrayRange each(const RefArray* array) { return RefArrayRange{array}; }

}  // namespace engine
