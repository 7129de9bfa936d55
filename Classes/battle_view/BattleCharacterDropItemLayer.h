#pragma once

#include <functional>

#include "engine/core/Guard.h"
#include "engine/node/Node.h"

namespace engine {
class RefDict;
}

// The drop items of one character: its batches (BattleDropItemLayer children, one per
// drop) that fall from it and fly to their collectors. While on the stage it sweeps its
// batches every frame: finished drops and collects advance their phase, new or collected
// batches go.
class BattleCharacterDropItemLayer : public engine::Node {
public:
    static BattleCharacterDropItemLayer* create() { return engine::createWith<BattleCharacterDropItemLayer>(); }

    // Tools (the battle simulator's trace) watch each batch as it starts to fall: the
    // dropper's number, the drop type, its value and the sprites it shows.
    using DropObserver = std::function<void(unsigned dropper, int type, int value, int sprites)>;
    static void setDropObserver(DropObserver observer);

    virtual unsigned getCharacterNumber() const { return characterNumber_; }
    virtual void setCharacterNumber(unsigned number) { characterNumber_ = number; }
    // A drop dictionary ("drop_type", "drop_value", "Delay", "drop_rare"); without a count
    // or a type, or for a type outside 1-5, no batch.
    virtual void addDropDataWithPlay(engine::RefDict* data);
    // Hearts and crystals to the units the drop ledger names, coins, mana and boxes to
    // their header counters.
    virtual void collectDropItems();
    // No batch still has items falling.
    virtual bool isFinishedDropAction() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    unsigned characterNumber_ = 0;
};
