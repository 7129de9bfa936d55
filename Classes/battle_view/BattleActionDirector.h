#pragma once

#include <string>

#include "battle/BattleActionData.h"
#include "battle/BattleActionDirectorInterface.h"
#include "battle_view/BattleCommandDirectionData.h"
#include "engine/core/Guard.h"

namespace engine {
class RefArray;
class RefDict;
}  // namespace engine
class BattleCharacter;
class CharacterCommand;
class DirectionData;

// Plays one queued action on screen: the start-of-action status tick (regeneration), the
// directions of each command followed by its results, the end-of-action tick (poison),
// then the next queued action or the battle's next phase. Every step goes to the layer
// manager as a play dictionary; the director waits until no playing key is left and never
// times out. One step of its phase machine per frame of the action phase. Owned by the
// battle system; main thread.
class BattleActionDirector : public BattleActionDirectorInterface {
public:
    enum Phase {
        PHASE_NONE = 0,
        PHASE_SETUP_ACTION = 1,
        PHASE_STANDBY_ACTION = 2,
        PHASE_START_STARTING_DIRECTIONS = 3,
        PHASE_RUNNING_STARTING_DIRECTIONS = 4,
        PHASE_FINISH_STARTING_DIRECTIONS = 5,
        PHASE_START_ACTION = 6,
        PHASE_START_COMMAND_DIRECTIONS = 7,
        PHASE_RUNNING_DIRECTIONS = 8,
        PHASE_FINISH_COMMAND_DIRECTIONS = 9,
        PHASE_FINISH_ACTION = 10,
        PHASE_START_EXECUTED_DIRECTIONS = 11,
        PHASE_RUNNING_EXECUTED_DIRECTIONS = 12,
        PHASE_FINISH_EXECUTED_DIRECTIONS = 13,
        PHASE_COMPLETE_ACTION = 14,
    };

    static BattleActionDirector* create() { return engine::createWith<BattleActionDirector>(); }
    ~BattleActionDirector() override;
    virtual bool init() { return true; }

    // Takes the next queued action; true when it plays it (or shows why it cannot act).
    bool executeAction() override;
    // One step of the phase machine; the time is not used.
    void update(float dt) override;

    virtual int getPhase() const { return phase_; }
    virtual void setPhase(int phase) { phase_ = phase; }
    BattleActionData* getRunningActionData() const { return runningAction_.get(); }
    BattleCommandDirectionData* getRunningDirectionData() const { return runningDirections_.get(); }
    void setRunningDirectionData(BattleCommandDirectionData* data);

    // --- The phases
    void setupAction();
    void standbyAction();
    void startStartingDirections();
    void runningStartingDirections();
    void finishStartingDirections();
    void startAction();
    void startCommandDirections();
    void runningDirections();
    void finishCommandDirections();
    void finishAction();
    void startExecutedDirections();
    void runningExecutedDirections();
    void finishExecutedDirections();
    void completeAction();
    // In a waiting phase: on to the next one once no key is playing.
    void checkPlayingDirections();

    // Applies each result and, per target, the largest wait-back above 0.
    void applyFinishActionResults(engine::RefArray* results, CharacterCommand* command);

    // --- Bridge to the views
    // Each record's play dictionary, when it has an entry, to the layer manager.
    void playDirections(engine::RefArray* list);
    engine::RefDict* createPlayData(DirectionData* record);
    void createCharacterMotions(DirectionData* record, engine::RefDict* play);
    engine::RefArray* createDamageEffect(DirectionData* record);
    engine::RefArray* createComboCountsEffect(DirectionData* record);
    engine::RefArray* createHpDropEffect(DirectionData* record);
    engine::RefArray* createMpDropEffect(DirectionData* record);
    engine::RefArray* createEffect(DirectionData* record);
    engine::RefDict* createTransformationData(DirectionData* record);

    // --- What a defeated enemy drops (the enemy's death hands them to its drop layer)
    static engine::RefDict* createSilverCoinDropEffect(BattleCharacter* enemy);
    static engine::RefDict* createManaDropEffect(BattleCharacter* enemy);
    // Null when the enemy drops no box.
    static engine::RefDict* createTresureBoxDropEffect(BattleCharacter* enemy);

    // --- Why an executor cannot act
    // The line repeats its mark once per turn left, at most kMaxShownTurns times.
    static constexpr int kMaxShownTurns = 99;
    std::string getSerifOfAbnormalEffect(int type, int turns);
    void playRemainingTurnOfAbnormalEffect(BattleCharacter* character);

private:
    BattleCharacter* runningExecutor() const;
    // Plays a status tick of that type; false when there is none to show.
    bool playStatusTick(int abnormalType);

    engine::RefPtr<BattleActionData> runningAction_;
    engine::RefPtr<BattleCommandDirectionData> runningDirections_;
    int phase_ = PHASE_NONE;
};
