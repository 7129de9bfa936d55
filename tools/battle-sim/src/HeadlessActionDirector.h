#pragma once

#include <functional>
#include <vector>

#include "battle/BattleActionData.h"
#include "battle/BattleActionDirectorInterface.h"
#include "engine/core/Guard.h"

class BattleCharacter;
class CharacterCommand;
namespace engine {
class RefArray;
}

// The action director's model side without drawing: it walks the director's phases (the
// regeneration tick, each command, the application of its results, the poison tick, the
// completion), plays nothing and so never waits, counts the combo hits each damage step
// would show and transforms the executor of a forced transformation when its command plays.
class HeadlessActionDirector : public BattleActionDirectorInterface {
public:
    // One played command, for the trace and the counts.
    struct PlayedCommand {
        unsigned executor;
        int commandId;
        std::vector<unsigned> targets;
        long long damage;  // HP damage on the targets (each saturated at the int range)
    };

    static HeadlessActionDirector* create() { return engine::createWith<HeadlessActionDirector>(); }
    bool init() { return true; }
    ~HeadlessActionDirector() override;

    bool executeAction() override;
    void update(float dt) override;
    // Ends the running action: its end-of-action rules, then the next queued action or the
    // battle's next phase.
    void completeAction();

    int getPhase() const { return phase_; }
    BattleActionData* getRunningActionData() const { return runningAction_.get(); }
    int completedActions() const { return completed_; }
    std::function<void(const PlayedCommand&)> onCommandPlayed;
    std::function<void(unsigned executor)> onActionCompleted;

private:
    BattleCharacter* executor() const;
    void startAction();
    void playCommandDirections();
    void finishAction();
    void countComboHits(CharacterCommand* command, engine::RefArray* results);

    engine::RefPtr<BattleActionData> runningAction_;
    int phase_ = 0;
    bool commandPlayed_ = false;
    int completed_ = 0;
};
