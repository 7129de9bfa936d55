/*
 * Walks one queued action at a time through a small state machine, applying its results to the
 * battle data instead of showing them. executeAction takes an action from the store's queue, and
 * update then makes at most one phase step per call until completeAction ends it. The phases from
 * START_ACTION to FINISH_ACTION repeat for each command the action still has to execute.
 * Completion either chains straight into the next queued action or hands control back by changing
 * the battle system's phase.
 */
#include "HeadlessActionDirector.h"

#include <map>

#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleCombo.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLogics.h"
#include "battle/BattleSystem.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

namespace {

// The numbers follow the order of a single pass, but FINISH_ACTION goes back to START_ACTION,
// which alone decides whether another command runs or START_EXECUTED follows. With one command, no
// ticks and no directions playing, an action takes 12 updates from SETUP through COMPLETE.
enum Phase {
    SETUP = 1,
    STANDBY = 2,
    START_STARTING = 3,
    RUN_STARTING = 4,
    FINISH_STARTING = 5,
    START_ACTION = 6,
    START_COMMAND = 7,
    RUN_COMMAND = 8,
    FINISH_COMMAND = 9,
    FINISH_ACTION = 10,
    START_EXECUTED = 11,
    RUN_EXECUTED = 12,
    FINISH_EXECUTED = 13,
    COMPLETE = 14,
};

BattleSystem* battle() { return BattleSystem::sharedSystem(); }
BattleDataManager* store() { return battle()->getDataManager(); }
BattleLayerManager* layers() { return battle()->getLayerManager(); }

// A damage of 0 still counts as a tick; only a negative value, or an executor without the effect,
// skips the RUN phase.
bool hasTick(BattleActionData* action, BattleCharacter* executor, int type) {
    return executor && executor->isAddedAbnormalEffect(type) && action->getExecutorAbnormalDamage(type) >= 0;
}

}  // namespace

HeadlessActionDirector::~HeadlessActionDirector() = default;

// Looks the character up anew on each call from the action's number, so no pointer is held between
// frames; null when no action is running.
BattleCharacter* HeadlessActionDirector::executor() const {
    return runningAction_ ? store()->getCharacterByNumber(runningAction_->getActionCharaNumber()) : nullptr;
}

// The action becomes the running one before the executable check, because both executor and
// completeAction read runningAction_.
bool HeadlessActionDirector::executeAction() {
    BattleActionData* action = store()->getActionQueue()->dequeue();
    if (!action) return false;
    runningAction_ = action;
    if (action->isExecutable()) {
        phase_ = SETUP;
        return true;
    }
    BattleCharacter* who = executor();
    // The remaining-turn line would show here; the phase stays and the next step completes.
    if (who && who->isAddedAbnormalEffect()) return true;
    // Nothing to execute and no abnormal effect to show, so the action ends within this call.
    // completeAction may already start the next queued action, so false speaks only for the action
    // taken here.
    completeAction();
    return false;
}

void HeadlessActionDirector::update(float) {
    if (!runningAction_) return;
    switch (phase_) {
        case SETUP:
            runningAction_->setupToStandByOfAllActionStatus();
            layers()->setupForBeforeAction();
            phase_ = STANDBY;
            break;
        case STANDBY: phase_ = START_STARTING; break;
        case START_STARTING:
            phase_ = hasTick(runningAction_.get(), executor(), ABNORMAL_EFFECT_TYPE_REGENERATION) ? RUN_STARTING
                                                                                                    : START_ACTION;
            break;
        case RUN_STARTING:
        case RUN_COMMAND:
        case RUN_EXECUTED:
            // The phase holds for as long as the layers report directions playing, and the
            // matching FINISH phase follows on the first update after that.
            if (layers()->isPlayingDirections()) break;
            phase_ = phase_ == RUN_STARTING ? FINISH_STARTING : phase_ == RUN_COMMAND ? FINISH_COMMAND : FINISH_EXECUTED;
            break;
        case FINISH_STARTING: phase_ = START_ACTION; break;
        case START_ACTION: startAction(); break;
        case START_COMMAND: playCommandDirections(); break;
        case FINISH_COMMAND: phase_ = START_COMMAND; break;
        case FINISH_ACTION: finishAction(); break;
        case START_EXECUTED:
            phase_ = hasTick(runningAction_.get(), executor(), ABNORMAL_EFFECT_TYPE_POISON) ? RUN_EXECUTED : COMPLETE;
            break;
        case FINISH_EXECUTED: phase_ = COMPLETE; break;
        case COMPLETE: completeAction(); break;
        // Covers the initial phase 0, which is still in force when the first action taken is not
        // executable: one update moves it to COMPLETE and the next completes it.
        default: phase_ = COMPLETE; break;
    }
}

// An id of -1 means no command is left, which is the way out of the command loop. Otherwise
// commandPlayed_ is cleared, since playCommandDirections would skip the new command if the flag
// were still set from the last one.
void HeadlessActionDirector::startAction() {
    if (runningAction_->getExecutableActionID() == -1) {
        phase_ = START_EXECUTED;
        return;
    }
    layers()->setupForBeforePlay();
    commandPlayed_ = false;
    phase_ = START_COMMAND;
}

// Entered twice per command. The first pass counts hits and goes to RUN_COMMAND; FINISH_COMMAND
// then returns here, and the flag sends the second pass on to FINISH_ACTION, where the results are
// applied.
void HeadlessActionDirector::playCommandDirections() {
    if (commandPlayed_) {
        phase_ = FINISH_ACTION;
        return;
    }
    commandPlayed_ = true;
    int id = runningAction_->getRunningActionID();
    CharacterCommand* command = runningAction_->getCommand(id);
    engine::RefArray* results = runningAction_->getResults(id);
    countComboHits(command, results);
    // A forced action of a character due to transform is its transformation.
    BattleCharacter* who = executor();
    if (runningAction_->isForcing() && who &&
        who->getTransformationStatus() == BattleCharacter::TRANSFORMATION_STATUS_DUE) {
        engine::RefDict* transform = engine::RefDict::create();
        transform->set("executor_number", engine::IntValue::create(runningAction_->getActionCharaNumber()));
        store()->transformCharacter(transform);
    }
    phase_ = RUN_COMMAND;
}

// One hit per resolved target of each damage step: an enemy struck counts, anyone else resets.
void HeadlessActionDirector::countComboHits(CharacterCommand*, engine::RefArray* results) {
    BattleCombo* combo = store()->getComboData();
    if (!combo) return;
    for (engine::RefObject* o : engine::each(results)) {
        auto* result = static_cast<BattleActionResultData*>(o);
        // A result without damage neither counts nor resets. Damages of 120 on an enemy, 0 on
        // another and 80 on a party unit give one count, no change, then a reset.
        if (result->getTotalDamageOfTarget() <= 0) continue;
        BattleCharacter* target = store()->getCharacterByNumber(result->getTargetNumber());
        if (target && target->getCharacterType() == BattleCharacter::CHARACTER_TYPE_ENEMY) {
            combo->countupAttackWithTargetNumber(static_cast<int>(result->getTargetNumber()));
        } else {
            combo->resetHit();
        }
    }
}

// The id, command and results are read first and stay in use until setToExecutedOfRunningActionID,
// which must come last so that START_ACTION moves on to the next command.
void HeadlessActionDirector::finishAction() {
    int id = runningAction_->getRunningActionID();
    CharacterCommand* command = runningAction_->getCommand(id);
    engine::RefArray* results = runningAction_->getResults(id);
    BattleLogics* rules = battle()->getLogics();
    PlayedCommand played{runningAction_->getActionCharaNumber(), command ? command->getID() : 0, {}, 0};
    std::map<unsigned, float> waitBacks;
    for (engine::RefObject* o : engine::each(results)) {
        auto* result = dynamic_cast<BattleActionResultData*>(o);
        if (!result) continue;
        rules->applyActionResultData(result, command);
        // A target hit several times keeps only its largest wait back: 0.2, 0.5 and 0.3 give 0.5,
        // set once after the loop. In played.targets, by contrast, it appears once per result.
        float& largest = waitBacks[result->getTargetNumber()];
        if (result->getWaitBack() > largest) largest = result->getWaitBack();
        played.targets.push_back(result->getTargetNumber());
        played.damage += result->getTotalDamageOfTarget();
    }
    for (const auto& entry : waitBacks) {
        BattleCharacter* target = store()->getCharacterByNumber(entry.first);
        if (target && entry.second > 0.0f) target->setWaitBack(entry.second);
    }
    store()->updateCharacterDataForFinishAction(runningAction_.get(), id);
    layers()->applyFinishActionResultsOnLayer(results, runningAction_->getActionCharaNumber());
    layers()->setupForAfterPlay();
    runningAction_->setToExecutedOfRunningActionID();
    if (onCommandPlayed) onCommandPlayed(played);
    phase_ = START_ACTION;
}

// The local reference keeps the action alive after runningAction_ is reset, as its number is still
// needed. The reset comes before the callback and executeAction, so the callback sees no running
// action and the next action's assignment is not wiped.
void HeadlessActionDirector::completeAction() {
    if (!runningAction_) return;
    engine::RefPtr<BattleActionData> action = runningAction_;
    battle()->getLogics()->updateForActionEnd(action.get());
    layers()->updateUnitStatusLayer(action->getActionCharaNumber());
    layers()->setupForAfterAction();
    bool forcing = action->isForcing();
    runningAction_.reset();
    ++completed_;
    if (onActionCompleted) onActionCompleted(action->getActionCharaNumber());
    // While the queue keeps data the battle phase stays as it is; only the last action changes it,
    // to a phase that depends on whether that action was forced.
    if (store()->getActionQueue()->isKeepingData()) {
        executeAction();
    } else {
        battle()->changePhase(forcing ? BattleSystem::PHASE_FORCE_ACTION_FINISH : BattleSystem::PHASE_BATTLE_FINISH_ACTION);
    }
}
