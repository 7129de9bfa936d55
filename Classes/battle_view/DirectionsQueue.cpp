/*
 * Keeps step lists in arrival order, adding at the back and taking from the front.
 */
#include "battle_view/DirectionsQueue.h"

bool DirectionsQueue::init() {
    lists_ = engine::RefArray::create();
    return true;
}

void DirectionsQueue::enqueue(engine::RefArray* list) {
    if (list) lists_->append(list);
}

engine::RefArray* DirectionsQueue::dequeue() {
    if (lists_->empty()) return nullptr;
    auto* first = lists_->atAs<engine::RefArray>(0);
    // Copied before removal, since removeAt may drop the last reference to the list.
    engine::RefArray* copy = first ? first->shallowCopy() : nullptr;
    lists_->removeAt(0);
    return copy;
}
