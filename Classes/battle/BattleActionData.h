#pragma once

#include <map>
#include <vector>

#include "battle/CharacterCommand.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"

// SEAM: one queued action of one character. The rules fill it with commands and results
// and the action director plays it; this slice holds what the data store and the battle
// system set and read. The full class replaces this header, keeping these members.
class BattleActionData : public engine::RefObject {
public:
    static BattleActionData* create() { return engine::createWith<BattleActionData>(); }
    virtual bool init() { return true; }

    virtual unsigned getActionCharaNumber() const { return actionCharaNumber_; }
    virtual void setActionCharaNumber(unsigned number) { actionCharaNumber_ = number; }
    bool isExecutable() const { return executable_; }
    void setExecutable(bool executable) { executable_ = executable; }
    // A forced boss or transformation command set up by the data store.
    bool isForcing() const { return forcing_; }
    void setForcing(bool forcing) { forcing_ = forcing; }
    virtual std::vector<int> getForceCommandIDs() const { return forceCommandIds_; }
    void setForceCommandIDs(const std::vector<int>& ids) { forceCommandIds_ = ids; }

    // One new action id (0, 1, ...) per command of the array; other elements are skipped.
    std::vector<int> setCommands(engine::RefArray* commands) {
        std::vector<int> ids;
        for (engine::RefObject* o : engine::each(commands)) {
            auto* command = dynamic_cast<CharacterCommand*>(o);
            if (!command) continue;
            int id = actionIds_.empty() ? 0 : actionIds_.back() + 1;
            actionIds_.push_back(id);
            commands_[id] = command;
            ids.push_back(id);
        }
        return ids;
    }
    // A null array is ignored.
    void setResults(int id, engine::RefArray* results) {
        if (results) results_[id] = results;
    }
    std::vector<int> getActionIds() const { return actionIds_; }
    CharacterCommand* getCommand(int id) const {
        auto it = commands_.find(id);
        return it == commands_.end() ? nullptr : it->second.get();
    }
    engine::RefArray* getResults(int id) const {
        auto it = results_.find(id);
        return it == results_.end() ? nullptr : it->second.get();
    }

private:
    std::vector<int> actionIds_;
    std::map<int, engine::RefPtr<CharacterCommand>> commands_;
    std::map<int, engine::RefPtr<engine::RefArray>> results_;
    bool executable_ = true;
    bool forcing_ = false;
    unsigned actionCharaNumber_ = 0;
    std::vector<int> forceCommandIds_;
};
