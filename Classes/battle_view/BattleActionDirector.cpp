/*
 * Runs queued battle actions one at a time as a phase machine. executeAction() takes an action
 * from the queue, and each update() runs one phase: setup, a regeneration tick, the action's
 * commands one after another, a poison tick, then completion, which starts the next queued action
 * or hands the battle a new phase. For a command, direction records are turned into dictionaries
 * of motions, damages, drops and effects and passed to the layer manager, and the machine waits
 * until the layers stop playing. The results reach the characters after the command's directions
 * are done. runningAction_ and runningDirections_ carry the state between the phases.
 */
#include "battle_view/BattleActionDirector.h"

#include <algorithm>
#include <map>

#include "app/data/DataConverter.h"
#include "app/data/StringTranslator.h"
#include "app/widgets/BarLayer.h"
#include "battle/BattleATIconViews.h"
#include "battle/BattleATViews.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEnums.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLogics.h"
#include "battle/BattleRandom.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleCommandDirectionData.h"
#include "battle_view/BattleDirectionCreators.h"
#include "battle_view/BattleDirectionsAbnormalDamage.h"
#include "battle_view/BattleLayerEffect.h"
#include "battle_view/DirectionData.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"

using engine::RefArray;
using engine::RefDict;
using engine::RefObject;

namespace {

BattleSystem* battle() { return BattleSystem::sharedSystem(); }
BattleDataManager* store() { return battle()->getDataManager(); }
BattleLayerManager* layers() { return battle()->getLayerManager(); }

engine::IntValue* boxed(long long value) { return engine::IntValue::create(value); }

// The x of the bar's acting point, where the executor's icon waits while it acts.
constexpr float kActingIconX = 615.0f;
// A speech line of a character that cannot act: at once, for 1.5 s.
constexpr float kRemainingTurnSeconds = 1.5f;

}  // namespace

BattleActionDirector::~BattleActionDirector() = default;

void BattleActionDirector::setRunningDirectionData(BattleCommandDirectionData* data) { runningDirections_ = data; }

// Looked up by number each time, so callers must expect null, both with no running action and with
// a character that is not found.
BattleCharacter* BattleActionDirector::runningExecutor() const {
    return runningAction_ ? store()->getCharacterByNumber(runningAction_->getActionCharaNumber()) : nullptr;
}

// ===== Starting and stepping

bool BattleActionDirector::executeAction() {
    // True tells the caller that this action has begun or that its speech line was requested;
    // false that the queue gave nothing or that the action was completed at once.
    BattleActionData* action = store()->getActionQueue()->dequeue();
    if (!action) return false;
    runningAction_ = action;
    // A missing executor has no icon and no status effects to show.
    BattleCharacter* executor = runningExecutor();
    if (action->isExecutable()) {
        BattleATViews* bar = layers()->getATLayer();
        BattleATIconViews* icon = bar && executor ? bar->getATIconByCharacterNumber(executor->getCharacterNumber())
                                                  : nullptr;
        // Not forced, so an icon frozen on the bar by an ailment stays where it is.
        if (icon) icon->setPositionOnBar(engine::Vec2(kActingIconX, icon->getPosition().y), false);
        phase_ = PHASE_SETUP_ACTION;
        return true;
    }
    // An action that cannot be executed still takes a turn when the executor has an ailment, so
    // the player can be told why nothing happens.
    if (executor && executor->isAddedAbnormalEffect()) {
        // The phase stays (0 or 14): the next step completes the action.
        playRemainingTurnOfAbnormalEffect(executor);
        return true;
    }
    // This may already start the next queued action; the false returned afterwards speaks of the
    // action taken here alone.
    completeAction();
    return false;
}

// One phase per call. Each handler sets the phase for the next call, so even a phase with nothing
// to do takes a step.
void BattleActionDirector::update(float) {
    switch (phase_) {
        case PHASE_SETUP_ACTION: setupAction(); break;
        case PHASE_STANDBY_ACTION: standbyAction(); break;
        case PHASE_START_STARTING_DIRECTIONS: startStartingDirections(); break;
        case PHASE_RUNNING_STARTING_DIRECTIONS: runningStartingDirections(); break;
        case PHASE_FINISH_STARTING_DIRECTIONS: finishStartingDirections(); break;
        case PHASE_START_ACTION: startAction(); break;
        case PHASE_START_COMMAND_DIRECTIONS: startCommandDirections(); break;
        case PHASE_RUNNING_DIRECTIONS: runningDirections(); break;
        case PHASE_FINISH_COMMAND_DIRECTIONS: finishCommandDirections(); break;
        case PHASE_FINISH_ACTION: finishAction(); break;
        case PHASE_START_EXECUTED_DIRECTIONS: startExecutedDirections(); break;
        case PHASE_RUNNING_EXECUTED_DIRECTIONS: runningExecutedDirections(); break;
        case PHASE_FINISH_EXECUTED_DIRECTIONS: finishExecutedDirections(); break;
        case PHASE_COMPLETE_ACTION: completeAction(); break;
        // A phase without a handler just moves on to completion, which then runs on the following
        // step.
        default: phase_ = PHASE_COMPLETE_ACTION; break;
    }
}

void BattleActionDirector::setupAction() {
    if (runningAction_) runningAction_->setupToStandByOfAllActionStatus();
    layers()->setupForBeforeAction();
    phase_ = PHASE_STANDBY_ACTION;
}

// A step between preparing the layers and the first directions; it does no work of its own.
void BattleActionDirector::standbyAction() { phase_ = PHASE_START_STARTING_DIRECTIONS; }

void BattleActionDirector::startStartingDirections() {
    // Regeneration is shown once per action, before its first command. Without a tick the running
    // phase is skipped, as there is nothing to wait for.
    phase_ = playStatusTick(ABNORMAL_EFFECT_TYPE_REGENERATION) ? PHASE_RUNNING_STARTING_DIRECTIONS : PHASE_START_ACTION;
}

void BattleActionDirector::runningStartingDirections() { checkPlayingDirections(); }

void BattleActionDirector::finishStartingDirections() { phase_ = PHASE_START_ACTION; }

void BattleActionDirector::startAction() {
    // Head of the command loop: finishAction() leads back here, and -1, which also stands for no
    // running action, ends the loop and leads to the poison tick.
    int id = runningAction_ ? runningAction_->getExecutableActionID() : -1;
    if (id == -1) {
        phase_ = PHASE_START_EXECUTED_DIRECTIONS;
        return;
    }
    BattleCommandDirectionData* directions = BattleCommandDirectionData::create();
    // Command and results are fetched with the same id, so the directions show what that very
    // command did.
    directions->createDirections(runningAction_->getCommand(id), runningAction_->getResults(id),
                                 runningAction_->getActionCharaNumber());
    setRunningDirectionData(directions);
    layers()->setupForBeforePlay();
    phase_ = PHASE_START_COMMAND_DIRECTIONS;
}

void BattleActionDirector::startCommandDirections() {
    // Asked again after each batch has played, because finishCommandDirections() leads back here;
    // an empty or null list means the command has been shown in full.
    RefArray* list = runningDirections_ ? runningDirections_->getExecutableDirections() : nullptr;
    if (!list || list->empty()) {
        phase_ = PHASE_FINISH_ACTION;
        return;
    }
    playDirections(list);
    phase_ = PHASE_RUNNING_DIRECTIONS;
}

void BattleActionDirector::runningDirections() { checkPlayingDirections(); }

void BattleActionDirector::finishCommandDirections() { phase_ = PHASE_START_COMMAND_DIRECTIONS; }

void BattleActionDirector::finishAction() {
    // Without an action there is nothing to apply; startAction() then finds no id and goes on to
    // the ending phases.
    if (!runningAction_) {
        phase_ = PHASE_START_ACTION;
        return;
    }
    // The id now running, not the next executable one, selects both the command and its results.
    int id = runningAction_->getRunningActionID();
    CharacterCommand* command = runningAction_->getCommand(id);
    RefArray* results = runningAction_->getResults(id);
    // Holds the results through the calls below, which update the rules, the stored data and the
    // layers in turn.
    engine::RetainGuard keep(results);
    // The results go in first: they store the wait-backs on the targets, and the after-play step
    // of the bar shows just those already stored.
    applyFinishActionResults(results, command);
    store()->updateCharacterDataForFinishAction(runningAction_.get(), id);
    layers()->applyFinishActionResultsOnLayer(results, runningAction_->getActionCharaNumber());
    layers()->setupForAfterPlay();
    setRunningDirectionData(nullptr);
    // The id is marked as executed before the loop returns to startAction(), which then asks for
    // an executable id again.
    runningAction_->setToExecutedOfRunningActionID();
    phase_ = PHASE_START_ACTION;
}

void BattleActionDirector::startExecutedDirections() {
    // Poison comes once per action, after the last command, however many commands there were.
    phase_ = playStatusTick(ABNORMAL_EFFECT_TYPE_POISON) ? PHASE_RUNNING_EXECUTED_DIRECTIONS : PHASE_COMPLETE_ACTION;
}

void BattleActionDirector::runningExecutedDirections() { checkPlayingDirections(); }

void BattleActionDirector::finishExecutedDirections() { phase_ = PHASE_COMPLETE_ACTION; }

void BattleActionDirector::completeAction() {
    // Makes a repeated call harmless: once the action is cleared, further steps in this phase do
    // nothing.
    if (!runningAction_) return;
    // A local reference keeps the action alive to the end of this method, even though the member
    // is cleared on the way.
    engine::RefPtr<BattleActionData> action = runningAction_;
    unsigned executor = action->getActionCharaNumber();
    // The rules are brought up to date before the executor's status panel, so the panel is
    // refreshed after their changes.
    battle()->getLogics()->updateForActionEnd(action.get());
    layers()->updateUnitStatusLayer(executor);
    layers()->setupForAfterAction();
    bool forcing = action->isForcing();
    // Must come before executeAction(), which puts the next action in the same member; clearing it
    // later would lose that action.
    runningAction_.reset();
    if (store()->getActionQueue()->isKeepingData()) {
        // The next action starts in the same frame; should it end at once, its own
        // completion has already asked for the next phase.
        bool started = executeAction();
#ifdef VQ_DEV_TOOLS
        SOFT_ASSERT(started, "the next queued action ended at once");
#else
        (void)started;
#endif
    } else {
        // Reached when no further action is kept in the queue, so a chain of actions asks for a
        // battle phase at its end, and the last action's forcing flag decides which.
        battle()->changePhase(forcing ? BattleSystem::PHASE_FORCE_ACTION_FINISH
                                      : BattleSystem::PHASE_BATTLE_FINISH_ACTION);
    }
}

void BattleActionDirector::checkPlayingDirections() {
    // Polled on every step; the phase stands still while the layers are playing.
    if (layers()->isPlayingDirections()) return;
    // Indexed by the distance from the running-starting phase, whose own successor is entry 0. The
    // entries are plain phase numbers, so renumbering or inserting phases means changing this
    // table too; an index outside 0 to 8 falls back to finishing the action.
    static const int kNext[] = {5, 10, 10, 10, 9, 10, 10, 10, 13};
    int index = phase_ - PHASE_RUNNING_STARTING_DIRECTIONS;
    phase_ = index >= 0 && index < 9 ? kNext[index] : PHASE_FINISH_ACTION;
}

// Shows the executor's regeneration or poison value. The return value tells the caller whether
// directions were started and so whether to wait for them.
bool BattleActionDirector::playStatusTick(int abnormalType) {
    BattleCharacter* executor = runningExecutor();
    if (!executor || !executor->isAddedAbnormalEffect(abnormalType)) return false;
    int value = runningAction_->getExecutorAbnormalDamage(abnormalType);
    // A negative value means no tick; 0 is still shown.
    if (value < 0) return false;
    if (abnormalType == ABNORMAL_EFFECT_TYPE_POISON && executor->isUnit()) {
        // The tick shown never empties the HP bar further than it shows; never below 0.
        BattleStageViews* stage = layers()->getStageLayer();
        BattleCharacterLayer* layer = stage ? stage->getCharacterLayerByNo(executor->getCharacterNumber()) : nullptr;
        BarLayer* bar = layer ? layer->getHpBar() : nullptr;
        // With 50 on the bar, a poison value of 80 is shown as 49, while 50 or less stays as it
        // is. At 0.5 the subtraction gives a negative number, which the lower bound turns into 0.
        // Just the local value handed to the directions changes, not the action's record.
        if (bar && static_cast<int>(bar->getCurrentValue()) < value) {
            value = std::max(0, static_cast<int>(bar->getCurrentValue() - 1.0f));
        }
    }
    BattleDirectionsAbnormalDamage* tick = BattleDirectionsAbnormalDamage::create();
    tick->createDirections(executor, abnormalType, value);
    RefArray* list = tick->getExecutableDirections();
    // Reported as no tick, so the caller does not enter a running phase with nothing playing.
    if (!list || list->empty()) return false;
    playDirections(list);
    return true;
}

void BattleActionDirector::applyFinishActionResults(RefArray* results, CharacterCommand* command) {
    if (!results) return;
    BattleLogics* rules = battle()->getLogics();
    // Largest wait-back per target number. Several hits on one target do not add up: 100, 300 and
    // 200 give 300.
    std::map<unsigned, float> largest;
    for (RefObject* o : *results) {
        auto* result = dynamic_cast<BattleActionResultData*>(o);
        if (!result) continue;
        // Applied for each result in list order, even when its wait-back loses to a larger one.
        rules->applyActionResultData(result, command);
        auto it = largest.find(result->getTargetNumber());
        if (it == largest.end()) {
            // A negative first value counts as 0, so it cannot push the target's wait the other
            // way.
            largest[result->getTargetNumber()] = std::max(0.0f, result->getWaitBack());
        } else if (result->getWaitBack() > it->second) {
            it->second = result->getWaitBack();
        }
    }
    for (const auto& entry : largest) {
        // Targets without a positive wait-back are not touched, so a value already pending on them
        // is not overwritten with 0.
        if (!(entry.second > 0.0f)) continue;
        if (BattleCharacter* target = store()->getCharacterByNumber(entry.first)) target->setWaitBack(entry.second);
    }
}

// ===== Bridge to the views

void BattleActionDirector::playDirections(RefArray* list) {
    for (RefObject* o : engine::each(list)) {
        auto* record = dynamic_cast<DirectionData*>(o);
        if (!record) continue;
        RefDict* play = createPlayData(record);
        // Records that produce no content are not sent to the layers.
        if (play && play->count() > 0) layers()->playDirectionsOnLayer(play);
    }
}

// Turns one record into the dictionary the layers play. Apart from the motion lists, a key is set
// when its part has content, so a reader has to test for missing keys; a null record gives an
// empty dictionary, not null.
RefDict* BattleActionDirector::createPlayData(DirectionData* record) {
    RefDict* play = RefDict::create();
    if (!record) return play;
    createCharacterMotions(record, play);
    if (record->getDirectionDamages()->count() > 0) {
        play->set("damage_data", createDamageEffect(record));
        // Built from the same damage entries in the same order as damage_data, so both lists match
        // position by position.
        play->set("combo_data", createComboCountsEffect(record));
    }
    if (record->getDirectionHpDropItems()->count() > 0) play->set("hp_drop_data", createHpDropEffect(record));
    if (record->getDirectionMpDropItems()->count() > 0) play->set("mp_drop_data", createMpDropEffect(record));
    if (record->getEffects()->count() > 0) play->set("effect_data", createEffect(record));
    if (RefDict* transform = createTransformationData(record)) play->set("Transform", transform);
    return play;
}

void BattleActionDirector::createCharacterMotions(DirectionData* record, RefDict* play) {
    if (record->getMotions()->count() == 0) return;
    RefArray* executorMotions = RefArray::create();
    RefArray* targetMotions = RefArray::create();
    BattleStageViews* stage = layers()->getStageLayer();
    BattleCharacterLayer* executorLayer = stage ? stage->getCharacterLayerByNo(record->getExecutorNumber()) : nullptr;
    BattleCharacterLayer* targetLayer = stage ? stage->getCharacterLayerByNo(record->getTargetNumber()) : nullptr;
    for (RefObject* o : *record->getMotions()) {
        auto* entry = dynamic_cast<RefDict*>(o);
        if (!entry) continue;
        // The numbers are written into the record's own entry, because the motion receives that
        // entry as its setup data.
        entry->set("executor_number", boxed(record->getExecutorNumber()));
        entry->set("target_number", boxed(record->getTargetNumber()));
        entry->set("id", boxed(record->getCommandId()));
        if (record->getSpectrumFlag()) entry->set("Spectrum", record->getSpectrumFlag());
        // Entries keyed TargetMotion are performed by the target with the executor as the other
        // party; any other key name leaves the executor performing.
        bool byTarget = DataConverter::toString(entry->get("KeyName")) == "TargetMotion";
        BattleCharacterLayer* performer = byTarget ? targetLayer : executorLayer;
        BattleCharacterLayer* other = byTarget ? executorLayer : targetLayer;
        BattleCharacterMotion* motion =
            BattleDirectionCreators::current().createMotionByName(DataConverter::toString(entry->get("Name")));
        // Set up on no layer, a motion would have nothing to play on.
        if (!motion || !performer) continue;
        motion->setWaitFinish(record->getWaitFinish());
        motion->setup(performer, other, entry);
        (byTarget ? targetMotions : executorMotions)->append(motion);
    }
    // Both lists are set once the record has motion entries, though one or both may be empty.
    play->set("executor_motions", executorMotions);
    play->set("target_motions", targetMotions);
}

// Copies each damage entry into a new dictionary under the keys the layers read, adding the
// record's numbers. The source entries stay unchanged, unlike those of motions and effects.
RefArray* BattleActionDirector::createDamageEffect(DirectionData* record) {
    RefArray* damages = RefArray::create();
    for (RefObject* o : *record->getDirectionDamages()) {
        auto* entry = dynamic_cast<RefDict*>(o);
        if (!entry) continue;
        RefDict* d = RefDict::create();
        d->set("damage_value", boxed(DataConverter::toInt(entry->get("DamageValue"))));
        d->set("command_id", boxed(record->getCommandId()));
        d->set("executor_number", boxed(record->getExecutorNumber()));
        d->set("damage_target_no", boxed(record->getTargetNumber()));
        d->set("type", boxed(record->getCommandType()));
        d->set("is_critical", engine::BoolValue::create(DataConverter::toBool(entry->get("IsCritical"))));
        // The optional keys are copied when present, so the reader can tell a missing value from
        // 0.
        if (entry->has("DamageTargetType")) d->set("DamageTargetType", boxed(DataConverter::toInt(entry->get("DamageTargetType"))));
        if (entry->has("DamageType")) d->set("DamageType", boxed(DataConverter::toInt(entry->get("DamageType"))));
        if (entry->has("Effect")) d->set("Effect", engine::StringValue::create(DataConverter::toString(entry->get("Effect"))));
        d->set("Delay", engine::FloatValue::create(DataConverter::toFloat(entry->get("Delay"))));
        // Copied when the entry holds it as a boolean value; any other kind is left out.
        if (auto* wait = entry->getAs<engine::BoolValue>("WaitFinish")) d->set("WaitFinish", wait);
        damages->append(d);
    }
    return damages;
}

RefArray* BattleActionDirector::createComboCountsEffect(DirectionData* record) {
    RefArray* combos = RefArray::create();
    for (RefObject* o : *record->getDirectionDamages()) {
        auto* entry = dynamic_cast<RefDict*>(o);
        if (!entry) continue;
        RefDict* d = RefDict::create();
        // Target type and count come from the record, so they are the same for all its hits;
        // DamageIndex and Delay belong to the single hit.
        d->set("command_target_type", boxed(record->getTargetType()));
        d->set("command_target_count", boxed(record->getAllTargetCount()));
        d->set("damage_target_no", boxed(record->getTargetNumber()));
        d->set("DamageIndex", boxed(DataConverter::toInt(entry->get("DamageIndex"))));
        d->set("Delay", engine::FloatValue::create(DataConverter::toFloat(entry->get("Delay"))));
        combos->append(d);
    }
    return combos;
}

namespace {

// Shared by HP and MP drops, which differ in the type number and in the key the amount is read
// from. A missing Delay stays missing here, whereas damage entries get the key regardless.
RefArray* dropEffects(RefArray* entries, int type, const char* valueKey, unsigned target) {
    RefArray* drops = RefArray::create();
    for (RefObject* o : engine::each(entries)) {
        auto* entry = dynamic_cast<RefDict*>(o);
        if (!entry) continue;
        RefDict* d = RefDict::create();
        d->set("drop_type", boxed(type));
        d->set("drop_value", boxed(DataConverter::toInt(entry->get(valueKey))));
        d->set("damage_target_no", boxed(target));
        if (entry->has("Delay")) d->set("Delay", engine::FloatValue::create(DataConverter::toFloat(entry->get("Delay"))));
        drops->append(d);
    }
    return drops;
}

}  // namespace

RefArray* BattleActionDirector::createHpDropEffect(DirectionData* record) {
    // Drop type 1 is HP and 2 is MP; the drops of a defeated enemy further down use 3 to 5.
    return dropEffects(record->getDirectionHpDropItems(), 1, "HpHealValue", record->getTargetNumber());
}

RefArray* BattleActionDirector::createMpDropEffect(DirectionData* record) {
    return dropEffects(record->getDirectionMpDropItems(), 2, "MpHealValue", record->getTargetNumber());
}

RefArray* BattleActionDirector::createEffect(DirectionData* record) {
    RefArray* effects = RefArray::create();
    for (RefObject* o : *record->getEffects()) {
        auto* entry = dynamic_cast<RefDict*>(o);
        if (!entry) continue;
        // As with motions, the numbers go into the record's own entry before the effect is set up
        // from it.
        entry->set("executor_number", boxed(record->getExecutorNumber()));
        entry->set("target_number", boxed(record->getTargetNumber()));
        entry->set("id", boxed(record->getCommandId()));
        BattleLayerEffect* effect =
            BattleDirectionCreators::current().createEffectByName(DataConverter::toString(entry->get("Name")));
        // A name that yields no effect is skipped, and the remaining ones still play.
        if (!effect) continue;
        effect->setup(entry);
        // The step's flag wins over the block's own.
        effect->setWaitFinish(record->getWaitFinish());
        effects->append(effect);
    }
    return effects;
}

RefDict* BattleActionDirector::createTransformationData(DirectionData* record) {
    // The transformation data is tested for presence alone; what is passed on is the executor and
    // the command id.
    if (!record->getTransformationData()) return nullptr;
    RefDict* transform = RefDict::create();
    transform->set("executor_number", boxed(record->getExecutorNumber()));
    transform->set("id", boxed(record->getCommandId()));
    return transform;
}

// ===== Drops of a defeated enemy

RefDict* BattleActionDirector::createSilverCoinDropEffect(BattleCharacter* enemy) {
    // Null without an enemy or its record. An amount of 0 still gives a drop, so a caller that
    // wants none must check the value.
    if (!enemy || !enemy->getCharacterData()) return nullptr;
    RefDict* d = RefDict::create();
    d->set("drop_type", boxed(3));
    d->set("drop_value", boxed(enemy->getCharacterData()->getPoint()));
    d->set("damage_target_no", boxed(enemy->getCharacterNumber()));
    return d;
}

RefDict* BattleActionDirector::createManaDropEffect(BattleCharacter* enemy) {
    if (!enemy || !enemy->getCharacterData()) return nullptr;
    RefDict* d = RefDict::create();
    d->set("drop_type", boxed(4));
    // Same form as the silver coin drop, with type 4 and the record's mana as the amount.
    d->set("drop_value", boxed(enemy->getCharacterData()->getMana()));
    d->set("damage_target_no", boxed(enemy->getCharacterNumber()));
    return d;
}

RefDict* BattleActionDirector::createTresureBoxDropEffect(BattleCharacter* enemy) {
    Character* record = enemy ? enemy->getCharacterData() : nullptr;
    // Item id 0 means the enemy carries no box. Otherwise the drop counts as one box, and its
    // rarity travels along separately.
    if (!record || record->getDropItemID() == 0) return nullptr;
    RefDict* d = RefDict::create();
    d->set("drop_type", boxed(5));
    d->set("drop_value", boxed(1));
    d->set("drop_rare", boxed(record->getDropItemRare()));
    d->set("damage_target_no", boxed(enemy->getCharacterNumber()));
    return d;
}

// ===== Why an executor cannot act

std::string BattleActionDirector::getSerifOfAbnormalEffect(int type, int turns) {
    StringTranslator* texts = StringTranslator::sharedInstance();
    // On the last turn the kind of ailment no longer matters: one of three common lines is drawn
    // at random.
    if (turns <= 1) {
        const std::string lines[] = {texts->getString("BattleActionDirector_001"),
                                     texts->getString("BattleActionDirector_002"),
                                     texts->getString("BattleActionDirector_003")};
        float r = static_cast<float>(BattleRandom::shared().nextRaw());
        // Scales the raw number to 0, 1 or 2: 1073741824 gives 0.5 * 3 = 1.5, so index 1. Float
        // rounding can lift the largest raw values to 3.0, hence the upper bound; the lower one
        // guards the array against a negative index.
        int index = std::min(static_cast<int>(r * (1.0f / 2147483648.0f) * 3.0f), 2);
        return lines[std::max(index, 0)];
    }
    // Caps the marks, so a long ailment does not make an endless line.
    turns = std::min(turns, kMaxShownTurns);
    // The mark once per turn left beyond the last, then the closing text.
    auto line = [turns](const std::string& mark, const std::string& end) {
        std::string text;
        // Four turns give three marks, so a petrified character says "( . . . )".
        for (int i = 0; i < turns - 1; ++i) text += mark;
        return text + end;
    };
    switch (type) {
        case ABNORMAL_EFFECT_TYPE_SLEEP:
            return line(texts->getString("BattleActionDirector_006"), texts->getString("BattleActionDirector_007"));
        case ABNORMAL_EFFECT_TYPE_PARALYSIS:
            return line(texts->getString("BattleActionDirector_004"), texts->getString("BattleActionDirector_005"));
        case ABNORMAL_EFFECT_TYPE_PETRIFY: return "( " + line(". ", ")");
        default: return "@#$%&?!";
    }
}

void BattleActionDirector::playRemainingTurnOfAbnormalEffect(BattleCharacter* character) {
    if (!character) return;
    int turns = 0;
    int type = 0;
    // The order is a priority, and the search stops at the first ailment with more than one turn
    // left. Petrify with 1 turn and sleep with 3 gives sleep; if none has more than one, the last
    // one found is used.
    for (int candidate : {ABNORMAL_EFFECT_TYPE_PETRIFY, ABNORMAL_EFFECT_TYPE_SLEEP, ABNORMAL_EFFECT_TYPE_PARALYSIS}) {
        BattleAbnormalEffect* effect = character->getAddedAbnormalEffect(candidate);
        if (!effect) continue;
        turns = effect->getEffectiveTurn();
        type = effect->getType();
        if (turns > 1) break;
    }
    // None of the three ailments was found, or the one chosen has no turns left, so no line is
    // shown.
    if (turns == 0) return;
    std::string text = getSerifOfAbnormalEffect(type, turns);
    BattleLayerEffect* line =
        BattleDirectionCreators::current().createCharacterSerifEffect(character, 0.0f, kRemainingTurnSeconds, text);
    BattleStageViews* stage = layers()->getStageLayer();
    engine::Node* base = stage ? stage->getEffectBaseLayer() : nullptr;
    // Runs directly on the stage's effect layer instead of going through playDirections(); without
    // a stage the line is dropped.
    if (line && base) line->execute(base);
}
