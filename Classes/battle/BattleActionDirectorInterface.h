#pragma once

#include "engine/core/RefObject.h"

// What the battle system asks of the action director, the view-side player of one queued
// action: start the current action in the action phase, then one step per frame until the
// director itself requests the next phase. The concrete director lives with the views
// (battle_view/); the simulator and the tests bring their own.
class BattleActionDirectorInterface : public engine::RefObject {
public:
    // Takes the next queued action; true when it started playing it (false: the action ends
    // at once).
    virtual bool executeAction() = 0;
    // One step of its own phase machine per frame of the action phase.
    void update(float dt) override = 0;
};
