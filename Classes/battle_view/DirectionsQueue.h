#pragma once

#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"

// First-in-first-out lists of direction records, one list per step. Main thread.
class DirectionsQueue : public engine::RefObject {
public:
    static DirectionsQueue* create() { return engine::createWith<DirectionsQueue>(); }
    virtual bool init();

    void enqueue(engine::RefArray* list);
    bool isKeepingData() const { return lists_->count() > 0; }
    // A new array with the first list's elements (autoreleased), which leaves the queue;
    // null when the queue is empty or its first element is not a list.
    engine::RefArray* dequeue();

private:
    engine::RefPtr<engine::RefArray> lists_;
};
