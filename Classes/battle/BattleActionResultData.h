#pragma once

#include "engine/core/RefObject.h"

// SEAM: what one command does to one target. The rules build the full record; this slice
// holds what the data store reads when an action ends (the executor's side of the
// totals). The full class replaces this header and keeps these members virtual.
class BattleActionResultData : public engine::RefObject {
public:
    static constexpr int TARGET_TYPE_TARGET = 1;
    static constexpr int TARGET_TYPE_EXECUTOR = 2;

    static BattleActionResultData* create() { return engine::createWith<BattleActionResultData>(); }
    virtual bool init() { return true; }

    virtual unsigned getTargetNumber() const { return targetNumber_; }
    virtual void setTargetNumber(unsigned number) { targetNumber_ = number; }
    virtual int getTotalDamageOfExecutor() const { return 0; }
    virtual int getTotalRecoveryOfExecutor() const { return 0; }
    virtual int getTotalMPDamageOfExecutor() const { return 0; }
    virtual int getTotalMPRecoveryOfExecutor() const { return 0; }

private:
    unsigned targetNumber_ = 0;
};
