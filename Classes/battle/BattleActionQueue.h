#pragma once

#include "battle/BattleActionData.h"
#include "engine/core/RefArray.h"

// SEAM: the queue of actions waiting to be played, first in, first out. The full class
// replaces this header, keeping these members.
class BattleActionQueue : public engine::RefObject {
public:
    static BattleActionQueue* create() { return engine::createWith<BattleActionQueue>(); }
    virtual bool init() {
        queue_ = engine::RefArray::create();
        return queue_ != nullptr;
    }

    void enqueue(BattleActionData* action) {
        if (action) queue_->append(action);
    }
    bool isKeepingData() const { return !queue_->empty(); }
    // The oldest action, left in the queue; null when empty.
    BattleActionData* getCurrentQueue() const { return queue_->atAs<BattleActionData>(0); }
    // The oldest action, removed and autoreleased; null when empty.
    BattleActionData* dequeue() {
        if (queue_->empty()) return nullptr;
        BattleActionData* action = queue_->atAs<BattleActionData>(0);
        action->retain();
        queue_->removeAt(0);
        action->autorelease();
        return action;
    }

private:
    engine::RefPtr<engine::RefArray> queue_;
};
