#pragma once

#include "battle_view/BattleLayerEffect.h"

// Id 16: a character scene file flying to the target character's centre (over
// "ActionDuration", else the whole duration). Without setup data or target it finishes at
// once; a target without layer plays in place.
class MoveToCharacterCCBEffect : public BattleLayerEffect {
public:
    static MoveToCharacterCCBEffect* create() { return engine::createWith<MoveToCharacterCCBEffect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
    virtual void setupWithMotionID(int id, engine::RefDict* dictionary);
    virtual int getTargetCharacterNumber() const { return targetCharacterNumber_; }
    virtual void setTargetCharacterNumber(int number) { targetCharacterNumber_ = number; }

private:
    int targetCharacterNumber_ = 0;
};

// Id 17: to "target_number".
class MoveToTargetCCBEffect : public MoveToCharacterCCBEffect {
public:
    static MoveToTargetCCBEffect* create() { return engine::createWith<MoveToTargetCCBEffect>(); }
    void setup(engine::RefDict* dictionary) override;
};

// Id 18: from the executor's centre (shifted by "PositionXY", written back into the
// caller's dictionary) to the target.
class MoveToTargetFromExecutorCCBEffect : public MoveToTargetCCBEffect {
public:
    static MoveToTargetFromExecutorCCBEffect* create() { return engine::createWith<MoveToTargetFromExecutorCCBEffect>(); }
    void setup(engine::RefDict* dictionary) override;
};

// Id 19: to "executor_number".
class MoveToExecutorCCBEffect : public MoveToCharacterCCBEffect {
public:
    static MoveToExecutorCCBEffect* create() { return engine::createWith<MoveToExecutorCCBEffect>(); }
    void setup(engine::RefDict* dictionary) override;
};

// Id 20: from the target's centre to the executor.
class MoveToExecutorFromTargetCCBEffect : public MoveToExecutorCCBEffect {
public:
    static MoveToExecutorFromTargetCCBEffect* create() { return engine::createWith<MoveToExecutorFromTargetCCBEffect>(); }
    void setup(engine::RefDict* dictionary) override;
};
