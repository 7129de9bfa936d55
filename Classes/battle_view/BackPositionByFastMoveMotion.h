#pragma once

#include "battle_view/BattleCharacterMotion.h"

// A fast return home: "idling" (looping) fading in while the character slides home, then
// finish. Not waited for unless its data says so.
class BackPositionByFastMoveMotion : public BattleCharacterMotion {
public:
    static BackPositionByFastMoveMotion* create() { return engine::createWith<BackPositionByFastMoveMotion>(); }
    using BattleCharacterMotion::setup;
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    virtual void setup(const engine::Vec2& start, const engine::Vec2& end, float duration);
    void play(engine::Node* node) override;

    engine::Vec2 getStartPoint() const { return start_; }
    engine::Vec2 getEndPoint() const { return end_; }
    float getActionDuration() const { return actionDuration_; }

private:
    engine::Vec2 start_, end_;
    float actionDuration_ = 0;
};
