#pragma once

#include "engine/core/Guard.h"
#include "engine/core/RefDict.h"
#include "engine/node/Layer.h"

// SEAM: base of the battle effects, made by name or id by the effect creator. What the
// director sets up and runs; the effects complete it in place, these members staying
// virtual.
class BattleLayerEffect : public engine::Layer {
public:
    static BattleLayerEffect* create() { return engine::createWith<BattleLayerEffect>(); }

    // Reads the effect's dictionary (its own "WaitFinish" among it).
    virtual void setup(engine::RefDict* data);
    virtual void setWaitFinish(bool wait) { waitFinish_ = wait; }
    virtual bool getWaitFinish() const { return waitFinish_; }
    // Whether the effect removes itself from its parent when it finishes.
    virtual void setFinishedRemoveFlag(bool remove) { finishedRemove_ = remove; }
    virtual bool getFinishedRemoveFlag() const { return finishedRemove_; }
    // Runs the effect on the node (added to it).
    virtual void execute(engine::Node* node);
    engine::RefDict* getSetupData() const { return data_.get(); }

private:
    bool waitFinish_ = false;
    bool finishedRemove_ = true;
    engine::RefPtr<engine::RefDict> data_;
};
