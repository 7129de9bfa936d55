#pragma once

#include <string>

#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

// One step of a command's presentation for one target: the motions, damage figures, drops
// and effects the step shows there, read from the command's direction file. The director
// turns it into a play dictionary for the layer manager. Main thread.
class DirectionData : public engine::RefObject {
public:
    static DirectionData* create() { return engine::createWith<DirectionData>(); }
    virtual bool init();

    virtual unsigned getExecutorNumber() const { return executorNumber_; }
    virtual void setExecutorNumber(unsigned number) { executorNumber_ = number; }
    virtual const std::string& getExecutorMotionID() const { return executorMotionId_; }
    virtual void setExecutorMotionID(const std::string& id) { executorMotionId_ = id; }
    virtual unsigned getTargetNumber() const { return targetNumber_; }
    virtual void setTargetNumber(unsigned number) { targetNumber_ = number; }
    virtual const std::string& getTargetMotionID() const { return targetMotionId_; }
    virtual void setTargetMotionID(const std::string& id) { targetMotionId_ = id; }
    // Size of the command's whole target list.
    virtual int getAllTargetCount() const { return allTargetCount_; }
    virtual void setAllTargetCount(int count) { allTargetCount_ = count; }
    // Whether the director waits for this step's motions and effects.
    virtual bool getWaitFinish() const { return waitFinish_; }
    virtual void setWaitFinish(bool wait) { waitFinish_ = wait; }
    // -1 for a status tick.
    virtual int getCommandId() const { return commandId_; }
    virtual void setCommandId(int id) { commandId_ = id; }
    virtual int getCommandType() const { return commandType_; }  // CommandType
    virtual void setCommandType(int type) { commandType_ = type; }
    virtual int getTargetType() const { return targetType_; }  // CommandTargetType
    virtual void setTargetType(int type) { targetType_ = type; }
    // Afterimage flag of the step's motions; null when the step sets none.
    virtual engine::BoolValue* getSpectrumFlag() const { return spectrum_.get(); }
    // Non-null marks a step that transforms the executor.
    virtual engine::RefDict* getTransformationData() const { return transformation_.get(); }

    void addMotion(engine::RefDict* motion) { motions_->append(motion); }
    engine::RefArray* getMotions() const { return motions_.get(); }
    void addDirectionDamage(engine::RefDict* damage) { damages_->append(damage); }
    engine::RefArray* getDirectionDamages() const { return damages_.get(); }
    void addDirectionHpDropItem(engine::RefDict* drop) { hpDrops_->append(drop); }
    engine::RefArray* getDirectionHpDropItems() const { return hpDrops_.get(); }
    void addDirectionMpDropItem(engine::RefDict* drop) { mpDrops_->append(drop); }
    engine::RefArray* getDirectionMpDropItems() const { return mpDrops_.get(); }
    void addEffect(engine::RefDict* effect) { effects_->append(effect); }
    engine::RefArray* getEffects() const { return effects_.get(); }
    // Null is ignored.
    void setSpectrumFlag(engine::BoolValue* flag) {
        if (flag) spectrum_ = flag;
    }
    void setTransformationData(engine::RefDict* data) { transformation_ = data; }

private:
    engine::RefPtr<engine::RefArray> motions_;
    engine::RefPtr<engine::RefArray> damages_;
    engine::RefPtr<engine::RefArray> effects_;
    engine::RefPtr<engine::RefArray> hpDrops_;
    engine::RefPtr<engine::RefArray> mpDrops_;
    unsigned executorNumber_ = 0;
    std::string executorMotionId_;
    unsigned targetNumber_ = 0;
    std::string targetMotionId_;
    int allTargetCount_ = 0;
    bool waitFinish_ = true;
    int commandId_ = 0;
    int commandType_ = 0;
    int targetType_ = 1;
    engine::RefPtr<engine::BoolValue> spectrum_;
    engine::RefPtr<engine::RefDict> transformation_;
};
