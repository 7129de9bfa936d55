#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/CharacterCommand.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"

class BattleActionResultData;

// One action of one character: the commands it executes, one action id per command, and
// per id the results (one BattleActionResultData per target, in target order). The data
// store queues it, the rules fill it and the action director plays it id by id and result
// by result, marking what it has played. Main thread.
class BattleActionData : public engine::RefObject {
public:
    enum ActionStatus {
        ACTION_STATUS_INVALID = 0,
        ACTION_STATUS_REGISTERED = 1,
        ACTION_STATUS_STAND_BY = 2,
        ACTION_STATUS_EXECUTED = 3,
    };

    static BattleActionData* create() { return engine::createWith<BattleActionData>(); }
    ~BattleActionData() override;
    virtual bool init() { return true; }

    // --- Queries
    virtual int getRunningActionID() const { return runningActionId_; }
    virtual int getRunningResultID() const { return runningResultId_; }
    virtual unsigned getActionCharaNumber() const { return actionCharaNumber_; }
    virtual void setActionCharaNumber(unsigned number) { actionCharaNumber_ = number; }
    virtual std::vector<int> getForceCommandIDs() const { return forceCommandIds_; }
    virtual unsigned getActionType() const { return actionType_; }
    virtual void setActionType(unsigned type) { actionType_ = type; }

    std::vector<int> getActionIds() const { return actionIds_; }
    std::map<int, int> getActionStatus() const { return actionStatus_; }
    std::map<int, CharacterCommand*> getCommands() const;
    std::map<int, engine::RefArray*> getResults() const;
    CharacterCommand* getCommand(int id) const;
    engine::RefArray* getResults(int id) const;
    // 1 (alone) when the id has no command.
    int getCommandTargetType(int id) const;
    // Mean wait of every stored command (invalidated ids included); 0 unless the sum is positive.
    float getActionWait() const;
    // -1 when none is stored, so a stored 0 is told from none.
    int getExecutorAbnormalDamage(int abnormalType) const;
    bool isExecutable() const { return executable_; }
    // A forced boss or transformation command set up by the data store.
    bool isForcing() const { return forcing_; }

    // --- Commands and ids
    // A new id (the last + 1, the first 0) with status registered; addActionID gives none.
    int registerActionID();
    int addActionID();
    // One registered id per element that is a command, in order; other elements are skipped.
    std::vector<int> setCommands(engine::RefArray* commands);
    // A null array is ignored.
    void setResults(int id, engine::RefArray* results);
    void setExecutable(bool executable) { executable_ = executable; }
    void setForcing(bool forcing) { forcing_ = forcing; }
    void setForceCommandIDs(const std::vector<int>& ids) { forceCommandIds_ = ids; }
    void setExecutorAbnormalDamage(int abnormalType, int amount) { executorAbnormalDamage_[abnormalType] = amount; }

    // --- Playing
    // Every registered id becomes stand-by.
    void setupToStandByOfAllActionStatus();
    // The lowest stand-by id becomes the running id; -1 when none is left or not executable.
    int getExecutableActionID();
    void setToExecutedOfRunningActionID();
    void setToInvalidOfActionStatusByID(int id);
    // The first unplayed result of the running id, which becomes the running result; or null.
    BattleActionResultData* getExecutableResultData();
    BattleActionResultData* getRunningResultData() const;
    void setToExecutedOfRunningResultData();
    void setToExecutedOfAllResultDataInRunningActionID();

    void releaseCommands() { commands_.clear(); }
    void releaseResults() { results_.clear(); }

    // Debug text; nothing prints it.
    std::string description() const;

private:
    int nextId() const { return actionIds_.empty() ? 0 : actionIds_.back() + 1; }

    std::vector<int> actionIds_;
    std::map<int, int> actionStatus_;
    std::map<int, engine::RefPtr<CharacterCommand>> commands_;
    std::map<int, engine::RefPtr<engine::RefArray>> results_;
    std::map<int, int> executorAbnormalDamage_;
    bool executable_ = true;
    bool forcing_ = false;
    int runningActionId_ = -1;
    int runningResultId_ = -1;
    unsigned actionCharaNumber_ = 0;
    unsigned actionType_ = 0;
    std::vector<int> forceCommandIds_;
};
