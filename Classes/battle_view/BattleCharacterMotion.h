#pragma once

#include "engine/core/Guard.h"
#include "engine/core/RefDict.h"
#include "engine/node/Node.h"

class BattleCharacterLayer;

// SEAM: one motion of a character layer, made by name by the motion creator. What the
// director sets up; the motions complete it in place, these members staying virtual.
class BattleCharacterMotion : public engine::Node {
public:
    static BattleCharacterMotion* create() { return engine::createWith<BattleCharacterMotion>(); }

    // The performer, the character it faces, and its motion dictionary (a "WaitFinish" of
    // the dictionary, read as a boolean of its text, replaces the record's flag).
    virtual void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data);
    virtual void setWaitFinish(bool wait) { waitFinish_ = wait; }
    virtual bool getWaitFinish() const { return waitFinish_; }
    engine::RefDict* getSetupData() const { return data_.get(); }

private:
    bool waitFinish_ = false;
    engine::RefPtr<engine::RefDict> data_;
};
