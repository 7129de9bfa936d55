#pragma once

#include "battle_view/BattleCharacterMotion.h"

// A jump ("jump-first", "jump-fly", "jump-last") to 100 units short of the target, then
// finish. The stage-centre kinds jump to the stage's centre instead (lower by 100, or at
// the target's height). Without a destination the jump plays in place and finishes at once.
class JumpToTargetMotion : public BattleCharacterMotion {
public:
    static JumpToTargetMotion* create() { return engine::createWith<JumpToTargetMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void play(engine::Node* node) override;

    engine::Vec2 getDestination() const { return destination_; }
    float getActionDuration() const { return actionDuration_; }
    float getJumpHeight() const { return jumpHeight_; }

protected:
    // The kind's destination; false when it has none.
    virtual bool destinationOf(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data,
                               engine::Vec2& destination);
    void setupJump(int id, float defaultHeight, BattleCharacterLayer* layer, BattleCharacterLayer* target,
                   engine::RefDict* data);

private:
    engine::Vec2 destination_;
    float actionDuration_ = 0.5f;
    float jumpHeight_ = 100;
    bool hasDestination_ = false;
};

class JumpToStageCenter : public JumpToTargetMotion {
public:
    static JumpToStageCenter* create() { return engine::createWith<JumpToStageCenter>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;

protected:
    bool destinationOf(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data,
                       engine::Vec2& destination) override;
};

class JumpToStageCenterWithCharactersY : public JumpToStageCenter {
public:
    static JumpToStageCenterWithCharactersY* create() { return engine::createWith<JumpToStageCenterWithCharactersY>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;

protected:
    bool destinationOf(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data,
                       engine::Vec2& destination) override;
};

class JumpToStageCenterWithTargetY : public JumpToStageCenter {
public:
    static JumpToStageCenterWithTargetY* create() { return engine::createWith<JumpToStageCenterWithTargetY>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;

protected:
    bool destinationOf(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data,
                       engine::Vec2& destination) override;
};
