#pragma once

#include "battle/BattleActionDirectorInterface.h"

// SEAM: the action director plays one queued action on screen and asks the battle system
// for the next phase when it is done. It is built with the battle views; this slice is
// what the battle system calls. The full class replaces this header, keeping these
// members virtual. Until then no action is played: the queue is left as it is.
class BattleActionDirector : public BattleActionDirectorInterface {
public:
    static BattleActionDirector* create() { return engine::createWith<BattleActionDirector>(); }
    virtual bool init() { return true; }

    // Takes the next queued action; true when it started playing it.
    bool executeAction() override { return false; }
    // One step of its own phase machine per frame of the action phase.
    void update(float) override {}
};
