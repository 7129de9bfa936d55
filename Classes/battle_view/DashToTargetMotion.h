#pragma once

#include "battle_view/BattleCharacterMotion.h"

// A run ("dash", looping) to 100 units short of the target, then finish; one visible
// width a second unless "ActionDuration" says otherwise.
class DashToTargetMotion : public BattleCharacterMotion {
public:
    static DashToTargetMotion* create() { return engine::createWith<DashToTargetMotion>(); }
    using BattleCharacterMotion::setup;
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    // The computed run: from start to end in seconds.
    virtual void setup(const engine::Vec2& start, const engine::Vec2& end, float duration);
    void play(engine::Node* node) override;

    engine::Vec2 getStartPoint() const { return start_; }
    engine::Vec2 getEndPoint() const { return end_; }
    float getActionDuration() const { return actionDuration_; }

private:
    engine::Vec2 start_, end_;
    float actionDuration_ = 0;
};
