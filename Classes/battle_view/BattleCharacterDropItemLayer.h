#pragma once

#include "engine/node/Node.h"

namespace engine {
class RefDict;
}

// The drop items of one character: batches that fall from it and fly to their collectors.
// Until the drop presentation exists this holds only the character's number and plays
// nothing, so it is always finished.
class BattleCharacterDropItemLayer : public engine::Node {
public:
    static BattleCharacterDropItemLayer* create() { return engine::createWith<BattleCharacterDropItemLayer>(); }

    virtual unsigned getCharacterNumber() const { return characterNumber_; }
    virtual void setCharacterNumber(unsigned number) { characterNumber_ = number; }
    // A drop dictionary ("drop_type", "drop_value", "Delay" ...) to play.
    virtual void addDropDataWithPlay(engine::RefDict* data) { (void)data; }
    virtual void collectDropItems() {}
    virtual bool isFinishedDropAction() const { return true; }

private:
    unsigned characterNumber_ = 0;
};
