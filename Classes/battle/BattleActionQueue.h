#pragma once

#include "battle/BattleActionData.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"

// The actions waiting to be played, first in, first out. Owned by the data store for the
// whole battle. Main thread.
class BattleActionQueue : public engine::RefObject {
public:
    static BattleActionQueue* create() { return engine::createWith<BattleActionQueue>(); }
    virtual bool init();

    bool isKeepingData() const { return !queue_->empty(); }
    // The oldest action, left in the queue; null when empty.
    BattleActionData* getCurrentQueue() const { return queue_->atAs<BattleActionData>(0); }

    // Retained by the queue; null is ignored.
    void enqueue(BattleActionData* action);
    // The oldest action, removed and autoreleased (retain it to keep it); null when empty.
    BattleActionData* dequeue();

private:
    engine::RefPtr<engine::RefArray> queue_;
};
