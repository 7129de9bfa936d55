/*
 * Keeps the play state of one action in maps keyed by action id. setCommands() hands out
 * registered ids, setResults() attaches results to an id, and setupToStandByOfAllActionStatus()
 * opens the ids for playing. A player then takes an id from getExecutableActionID(), takes its
 * results from getExecutableResultData() until that gives null, and marks the id executed before
 * asking for the next. Neither lookup advances by itself: without the marking calls the same id
 * and the same result come back.
 */
#include "battle/BattleActionData.h"

#include <cstdio>

#include "battle/BattleActionResultData.h"
#include "battle/BattleEnums.h"

BattleActionData::~BattleActionData() {
    releaseCommands();
    releaseResults();
}

std::map<int, CharacterCommand*> BattleActionData::getCommands() const {
    std::map<int, CharacterCommand*> copy;
    // The map is a copy, but its pointers are not retained for the caller; the entries in
    // commands_ hold the references.
    for (const auto& entry : commands_) copy[entry.first] = entry.second.get();
    return copy;
}

std::map<int, engine::RefArray*> BattleActionData::getResults() const {
    std::map<int, engine::RefArray*> copy;
    for (const auto& entry : results_) copy[entry.first] = entry.second.get();
    return copy;
}

CharacterCommand* BattleActionData::getCommand(int id) const {
    auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it->second.get();
}

engine::RefArray* BattleActionData::getResults(int id) const {
    auto it = results_.find(id);
    return it == results_.end() ? nullptr : it->second.get();
}

int BattleActionData::getCommandTargetType(int id) const {
    CharacterCommand* command = getCommand(id);
    return command ? command->getTarget() : COMMAND_TARGET_ALONE;
}

float BattleActionData::getActionWait() const {
    float sum = 0.0f;
    for (const auto& entry : commands_) sum += entry.second->getWait();
    // This also covers an empty map before the division. Waits of 300 and 100 give 400 / 2 = 200.
    if (sum <= 0.0f || commands_.empty()) return 0.0f;
    return sum / static_cast<float>(commands_.size());
}

int BattleActionData::getExecutorAbnormalDamage(int abnormalType) const {
    auto it = executorAbnormalDamage_.find(abnormalType);
    return it == executorAbnormalDamage_.end() ? -1 : it->second;
}

int BattleActionData::registerActionID() {
    int id = addActionID();
    actionStatus_[id] = ACTION_STATUS_REGISTERED;
    return id;
}

int BattleActionData::addActionID() {
    int id = nextId();
    // nextId() reads the last element, so appending here keeps the ids ascending and unique.
    actionIds_.push_back(id);
    return id;
}

std::vector<int> BattleActionData::setCommands(engine::RefArray* commands) {
    std::vector<int> ids;
    for (engine::RefObject* o : engine::each(commands)) {
        auto* command = dynamic_cast<CharacterCommand*>(o);
        // A skipped element uses up no id: on new data, a command, another object and a command
        // give ids 0 and 1.
        if (!command) continue;
        int id = registerActionID();
        commands_[id] = command;
        ids.push_back(id);
    }
    return ids;
}

void BattleActionData::setResults(int id, engine::RefArray* results) {
    // A second array for the same id replaces the first.
    if (results) results_[id] = results;
}

void BattleActionData::setupToStandByOfAllActionStatus() {
    for (auto& entry : actionStatus_) {
        // Only registered ids move, so calling this again after adding commands does not replay
        // executed ids or revive invalid ones.
        if (entry.second == ACTION_STATUS_REGISTERED) entry.second = ACTION_STATUS_STAND_BY;
    }
}

int BattleActionData::getExecutableActionID() {
    // Reset before the search, so that when nothing is left the marking calls find no running
    // action and do nothing.
    runningActionId_ = -1;
    if (!executable_) return -1;
    for (int id : actionIds_) {
        auto it = actionStatus_.find(id);
        // An id made by addActionID() alone has no status entry and is passed over.
        if (it != actionStatus_.end() && it->second == ACTION_STATUS_STAND_BY) {
            runningActionId_ = id;
            break;
        }
    }
    return runningActionId_;
}

void BattleActionData::setToExecutedOfRunningActionID() {
    if (runningActionId_ == -1) return;
    actionStatus_[runningActionId_] = ACTION_STATUS_EXECUTED;
}

void BattleActionData::setToInvalidOfActionStatusByID(int id) {
    auto it = actionStatus_.find(id);
    // Looked up with find, because indexing the map would create a status for an unknown id.
    if (id == -1 || it == actionStatus_.end()) return;
    it->second = ACTION_STATUS_INVALID;
}

BattleActionResultData* BattleActionData::getExecutableResultData() {
    engine::RefArray* results = runningActionId_ == -1 ? nullptr : getResults(runningActionId_);
    if (!results) return nullptr;
    for (size_t i = 0; i < results->count(); ++i) {
        auto* result = results->atAs<BattleActionResultData>(i);
        if (result && !result->isExecutedAnimation()) {
            // One index serves all ids, so after the running id changes this method has to run
            // before getRunningResultData() is used. When no unplayed result is left, the index
            // stays on the last one handed out.
            runningResultId_ = static_cast<int>(i);
            return result;
        }
    }
    return nullptr;
}

BattleActionResultData* BattleActionData::getRunningResultData() const {
    engine::RefArray* results = runningActionId_ == -1 ? nullptr : getResults(runningActionId_);
    if (!results || runningResultId_ < 0) return nullptr;
    return results->atAs<BattleActionResultData>(static_cast<size_t>(runningResultId_));
}

void BattleActionData::setToExecutedOfRunningResultData() {
    if (BattleActionResultData* result = getRunningResultData()) result->setExecutedAnimation(true);
}

void BattleActionData::setToExecutedOfAllResultDataInRunningActionID() {
    if (runningActionId_ == -1) return;
    for (engine::RefObject* o : engine::each(getResults(runningActionId_))) {
        // Skips the rest of the running id's results: getExecutableResultData() then gives null,
        // while the id itself still has to be marked executed.
        if (auto* result = dynamic_cast<BattleActionResultData*>(o)) result->setExecutedAnimation(true);
    }
}

std::string BattleActionData::description() const {
    std::string text;
    char line[320];
    std::snprintf(line, sizeof line, "[ACTION]\n  executable:%d forcing:%d running:%d/%d type:%u\n", executable_,
                  forcing_, runningActionId_, runningResultId_, actionType_);
    text += line;
    std::snprintf(line, sizeof line, "[EXECUTOR]\n  number:%u\n", actionCharaNumber_);
    text += line;
    for (int id : actionIds_) {
        auto status = actionStatus_.find(id);
        CharacterCommand* command = getCommand(id);
        // A status of -1 means the id has none, as 0 already stands for invalid; a missing command
        // prints as zeros.
        std::snprintf(line, sizeof line, "[COMMAND]\n  id:%d status:%d command:%d type:%d target:%d\n", id,
                      status == actionStatus_.end() ? -1 : status->second, command ? command->getID() : 0,
                      command ? command->getType() : 0, command ? command->getTarget() : 0);
        text += line;
        engine::RefArray* results = getResults(id);
        // The null test comes first in the condition, so an id without results prints only its
        // command line.
        for (size_t i = 0; results && i < results->count(); ++i) {
            auto* r = results->atAs<BattleActionResultData>(i);
            if (!r) continue;
            std::snprintf(line, sizeof line,
                          "[RESULT : %zu]\n  target:%u dead:%d critical:%d debuff:%d recovery:%d played:%d\n"
                          "  damage:%d recovery:%d mp damage:%d mp recovery:%d executor damage:%d recovery:%d\n",
                          i, r->getTargetNumber(), r->isDead(), r->isCritical(), r->isDeBuff(),
                          r->isAbnormalRecovery(), r->isExecutedAnimation(), r->getTotalDamageOfTarget(),
                          r->getTotalRecoveryOfTarget(), r->getTotalMPDamageOfTarget(),
                          r->getTotalMPRecoveryOfTarget(), r->getTotalDamageOfExecutor(),
                          r->getTotalRecoveryOfExecutor());
            text += line;
        }
    }
    text += "[EXECUTOR ABNORMALS]\n";
    for (const auto& entry : executorAbnormalDamage_) {
        std::snprintf(line, sizeof line, "  type:%d amount:%d\n", entry.first, entry.second);
        text += line;
    }
    return text;
}
