/*
 * Holds waiting actions in a retained array, appending at the back and removing from the front.
 */
#include "battle/BattleActionQueue.h"

bool BattleActionQueue::init() {
    queue_ = engine::RefArray::create();
    return queue_ != nullptr;
}

void BattleActionQueue::enqueue(BattleActionData* action) {
    if (action) queue_->append(action);
}

BattleActionData* BattleActionQueue::dequeue() {
    if (queue_->empty()) return nullptr;
    BattleActionData* action = queue_->atAs<BattleActionData>(0);
    // The array may hold the last reference, so it is kept alive across the removal.
    action->retain();
    queue_->removeAt(0);
    action->autorelease();
    return action;
}
