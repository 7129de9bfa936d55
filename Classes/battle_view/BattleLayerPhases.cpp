// The root layer's presentation handler of each battle phase. A handler runs after the
// model's handler of the same phase in the same frame; what it requests takes effect at
// the start of the next frame.
#include "battle/ATManager.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleSystem.h"
#include "app/framework/ModalLayer.h"
#include "app/framework/VQScene.h"
#include "battle_view/BattleAfterEffectLayer.h"
#include "battle_view/BattleDataSettingLayer.h"
#include "battle_view/BattleLayer.h"
#include "battle_view/BattleStageWinLayer.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "result/BattleClearLayerForCCB.h"
#include "result/BattleGameOverLayerForCCB.h"

namespace {

// The system is looked up on each call and may be null. The three helpers below test it and fall
// back to a harmless answer, so a handler that runs without a battle system doesn't crash in them.
BattleSystem* running() { return BattleSystem::existingSystem(); }

// Index of the running battle data, used as the wave number for enemies, talks and the battle
// start. Without a system or data manager it is 0, which a caller can't tell apart from the first
// index.
int runningWave() {
    BattleSystem* system = running();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    return data ? data->getRunningBattleDataIndex() : 0;
}

// False without a system or layer manager, so a wait built on it passes instead of holding the
// phase. isFinishedChangeUnit() tests it before anything else.
bool keysPending() {
    BattleSystem* system = running();
    return system && system->getLayerManager() && system->getLayerManager()->isPlayingDirections();
}

// Forgets the keys of directions still counted as playing. Handlers call it just before they start
// new entrances; called after them, it would also drop any keys those entrances had registered.
void resetKeys() {
    BattleSystem* system = running();
    if (system && system->getLayerManager()) system->getLayerManager()->resetPlayingDirectionKeys();
}

}  // namespace

// Looks the phase up in a table of member pointers. The position in the list is the phase number,
// so an entry left out or added shifts all that follow, and the numbers at the side must stay in
// step. Phase 20 calls updateBattleRun, while phase 44 finds null and does nothing. If the list
// were shorter than PHASE_COUNT, the remaining entries would be null.
void BattleLayer::runPhaseHandler(int phase, float dt) {
    using Handler = void (BattleLayer::*)(float);
    // Null where the phase has no view work.
    static const Handler kHandlers[BattleSystem::PHASE_COUNT] = {
        nullptr,                                            // 0
        &BattleLayer::updateBattleInit,                     // 1
        &BattleLayer::updateBattleInitStart,                // 2
        &BattleLayer::updateBattleInitRun,                  // 3
        &BattleLayer::updateBattleInitFinish,               // 4
        &BattleLayer::updateSetupStage,                     // 5
        &BattleLayer::updateEnterStageUnitsInit,            // 6
        &BattleLayer::updateEnterStageUnitsRun,             // 7
        &BattleLayer::updateFirstChangeUnitInit,            // 8
        &BattleLayer::updateFirstChangeUnitRun,             // 9
        &BattleLayer::updatePartyStatusInit,                // 10
        &BattleLayer::updatePartyStatusRun,                 // 11
        &BattleLayer::updateStageInfoInit,                  // 12
        &BattleLayer::updateStageInfoRun,                   // 13
        &BattleLayer::updateStageInfoFinish,                // 14
        &BattleLayer::updateEnterStageEnemiesInit,          // 15
        &BattleLayer::updateEnterStageEnemiesRun,           // 16
        &BattleLayer::updateBattleTalkInit,                 // 17
        &BattleLayer::updateBattleTalkRun,                  // 18
        &BattleLayer::updateBattleStartInit,                // 19
        &BattleLayer::updateBattleRun,                      // 20
        &BattleLayer::updateBattleInActionInit,             // 21
        &BattleLayer::updateBattleInActionRun,              // 22
        &BattleLayer::updateBattleFinishAction,             // 23
        &BattleLayer::updateForceActionInit,                // 24
        &BattleLayer::updateForceActionFinish,              // 25
        &BattleLayer::updateBattlePauseInit,                // 26
        &BattleLayer::updateBattlePauseRun,                 // 27
        &BattleLayer::updateBattlePauseCancel,              // 28
        &BattleLayer::updateTutoBattlePauseInit,            // 29
        &BattleLayer::updateTutoBattlePauseRun,             // 30
        &BattleLayer::updateTutoBattlePauseCancel,          // 31
        &BattleLayer::updateBattleRecoverDropCollectInit,   // 32
        &BattleLayer::updateBattleRecoverDropCollectRun,    // 33
        &BattleLayer::updateBattleRecoverDropCollectFinish, // 34
        &BattleLayer::updateBattleEndTalkInit,              // 35
        &BattleLayer::updateBattleEndTalkRun,               // 36
        &BattleLayer::updateBattleDeadInit,                 // 37
        &BattleLayer::updateBattleDeadRun,                  // 38
        &BattleLayer::updateBattleDropCollectInit,          // 39
        &BattleLayer::updateBattleDropCollectRun,           // 40
        &BattleLayer::updateBattleChangeUnitInit,           // 41
        &BattleLayer::updateBattleChangeUnitRun,            // 42
        &BattleLayer::updateBattleEndInit,                  // 43
        nullptr,                                            // 44
        nullptr,                                            // 45
        nullptr,                                            // 46
        nullptr,                                            // 47
        nullptr,                                            // 48
        nullptr,                                            // 49
        &BattleLayer::updateStageWinInit,                   // 50
        &BattleLayer::updateStageWinRun,                    // 51
        &BattleLayer::updateNextStage,                      // 52
        &BattleLayer::updateClearInit,                      // 53
        &BattleLayer::updateClear,                          // 54
        &BattleLayer::updateContinueInit,                   // 55
        &BattleLayer::updateContinue,                       // 56
        &BattleLayer::updateGameOverInit,                   // 57
        &BattleLayer::updateGameOver,                       // 58
        nullptr,                                            // 59
        nullptr,                                            // 60
        &BattleLayer::updateResurrectionInit,               // 61
        &BattleLayer::updateResurrection,                   // 62
        &BattleLayer::updateBattleAfterEffectInit,          // 63
        &BattleLayer::updateBattleAfterEffectRun,           // 64
        nullptr,                                            // 65
        nullptr,                                            // 66
        nullptr,                                            // 67
        &BattleLayer::updatePVPUnitsStatusInit,             // 68
        &BattleLayer::updatePVPUnitsStatusRun,              // 69
        &BattleLayer::updatePVPStageInfoInit,               // 70
        &BattleLayer::updatePVPStageInfoRun,                // 71
        &BattleLayer::updatePVPStageInfoFinish,             // 72
    };
    // The range is tested before the array is read. A negative number or one at or above
    // PHASE_COUNT is ignored without a message.
    if (phase < 0 || phase >= BattleSystem::PHASE_COUNT) return;
    if (Handler handler = kHandlers[phase]) (this->*handler)(dt);
}

// ===== Ticks and shared waits

void BattleLayer::tickStage(float dt) {
    // The handlers pass frame time on to the stage through this call. One that doesn't make it,
    // such as the two pause run handlers, gives the stage no time in its phase.
    if (BattleStageLayer* stage = getStageLayer()) stage->update(dt);
}

void BattleLayer::tickPartyStatus(float dt) {
    if (BattlePartyStatusLayer* status = getPartyStatusLayer()) status->update(dt);
}

// Both get the same dt, the stage first. The waits that follow this call in a handler therefore
// see the state after this frame's update, not that of the frame before.
void BattleLayer::tickStageAndPartyStatus(float dt) {
    tickStage(dt);
    tickPartyStatus(dt);
}

// Shared by the first unit change and the changes during battle. Three things must be over: the
// registered directions, the entrance of the status panels and the departure of the benched
// characters from the stage. A missing layer counts as finished, so it can't block the change.
bool BattleLayer::isFinishedChangeUnit() {
    if (keysPending()) return false;
    BattlePartyStatusLayer* status = getPartyStatusLayer();
    if (status && !status->isFinishedEnterBattleStatusLayers()) return false;
    BattleStageLayer* stage = getStageLayer();
    return !stage || stage->isFinishedDropoutStageOfBenchWarmers();
}

// True when a time limit is enabled and has run out; a missing system or monitor gives false. Both
// result handlers use it to leave out their usual sound changes.
bool BattleLayer::endedByTimeLimit() {
    BattleSystem* system = battle();
    BattleEndMonitor* monitor = system ? system->getEndMonitor() : nullptr;
    return monitor && monitor->isLimitTimeEnable() && monitor->isFinishedTime();
}

// ===== Loading (1-4)

void BattleLayer::updateBattleInit(float) { displayDataSettingLayer(); }

// Waits for the opening action of the loading screen. With no such screen there is nothing to wait
// for and the next phase is requested at once.
void BattleLayer::updateBattleInitStart(float) {
    BattleDataSettingLayer* loading = getDataSettingLayer();
    if (loading && !loading->isFinishedAction(BattleDataSettingLayer::ACTION_ID_START)) return;
    requestPhase(BattleSystem::PHASE_BATTLE_INIT_RUN);
}

void BattleLayer::updateBattleInitRun(float dt) {
    BattleDataManager* data = dataManager();
    // Without a data manager nothing is requested from here, so this handler leaves the phase as
    // it is.
    if (!data) return;
    BattleDataSettingLayer* loading = getDataSettingLayer();
    // Until the data manager reports 3, each call just gives the loading screen its time. The
    // set-up below therefore runs on loaded state and not halfway through.
    if (data->getDataSettingPhase() != 3) {
        if (loading) loading->update(dt);
        return;
    }
    // Without a loading screen the battle starts the same way; only its calls are skipped.
    setupForBattleStart();
    // The layer is fetched again because setupForBattleStart() may have changed or removed it, and
    // the pointer taken before that call might no longer be valid.
    if ((loading = getDataSettingLayer())) loading->playFinishAction();
    // When this flag is set, the finishing action has been started but the move to the finish
    // phase is not requested.
    if (leftAtBattleStart_) return;
    requestPhase(BattleSystem::PHASE_BATTLE_INIT_FINISH);
}

// The loading screen stays up until its finishing action is over, and is dismissed before the
// stage set-up is requested, so it doesn't cover the wave's opening.
void BattleLayer::updateBattleInitFinish(float) {
    BattleDataSettingLayer* loading = getDataSettingLayer();
    if (loading && !loading->isFinishedAction(BattleDataSettingLayer::ACTION_ID_FINISH)) return;
    dismissDataSettingLayer();
    requestPhase(BattleSystem::PHASE_SETUP_STAGE);
}

// ===== A wave's opening (5-19)

void BattleLayer::updateSetupStage(float) {
    // The enemies are prepared from the running wave index, so this also serves later waves. No
    // phase is requested here.
    if (BattleLayerManager* manager = layerManager()) manager->setupForEnemiesByStageNum(runningWave());
    if (StageInfoLayer* info = getStageInfoLayer()) info->setupStageStart();
}

void BattleLayer::updateEnterStageUnitsInit(float dt) {
    // Keys left from earlier directions are dropped first, so that what is pending afterwards
    // belongs to the entrances started next.
    resetKeys();
    if (BattleStageLayer* stage = getStageLayer()) stage->enterStageByUnits();
    // Ticking in the same call gives the entrances this frame's time instead of leaving them idle
    // until the run phase.
    tickStage(dt);
}

void BattleLayer::updateEnterStageUnitsRun(float dt) { tickStage(dt); }

// Also runs for changes during battle, through updateBattleChangeUnitInit. Stage and AT bar switch
// to the new units first; the status panels are then updated before they are sent in, so they
// don't enter with the previous units' contents.
void BattleLayer::updateFirstChangeUnitInit(float) {
    if (BattleStageLayer* stage = getStageLayer()) stage->changeBattleUnit();
    if (BattleATLayer* bar = getATLayer()) bar->changeBattleUnit();
    if (BattlePartyStatusLayer* status = getPartyStatusLayer()) {
        status->updateUnitStatusLayerForChangeUnit();
        status->enterBattleStatusLayers();
    }
}

// The tick comes before the test, so an entrance that ends in this frame is noticed in this frame.
void BattleLayer::updateFirstChangeUnitRun(float dt) {
    tickStageAndPartyStatus(dt);
    if (isFinishedChangeUnit()) requestPhase(BattleSystem::PHASE_PARTY_STATUS_INIT);
}

// The stage tells whether it started any party status effects. If it did, the run phase gives them
// time; if it did not, or there is no stage, that phase is skipped and the stage info comes next.
void BattleLayer::updatePartyStatusInit(float) {
    BattleStageLayer* stage = getStageLayer();
    bool shown = stage && stage->playPartyStatusEffects();
    requestPhase(shown ? BattleSystem::PHASE_PARTY_STATUS_RUN : BattleSystem::PHASE_STAGE_INFO_INIT);
}

void BattleLayer::updatePartyStatusRun(float dt) { tickStage(dt); }

void BattleLayer::updateStageInfoInit(float) {
    if (BattleLayerManager* manager = layerManager()) manager->startMovieOfStageInfo();
}

void BattleLayer::updateStageInfoRun(float dt) { tickStage(dt); }

void BattleLayer::updateStageInfoFinish(float dt) { tickStage(dt); }

// Same order as the units' entrance: reset the keys, start the entrances, then tick once. The
// sound goes through the battle system and is left out when there is none.
void BattleLayer::updateEnterStageEnemiesInit(float dt) {
    resetKeys();
    if (BattleStageLayer* stage = getStageLayer()) stage->enterStageByEnemies();
    tickStage(dt);
    if (BattleSystem* system = battle()) system->soundEffectPlayWithDelayAndMappingNo(0.0f, 1220, 1.0f);
}

void BattleLayer::updateEnterStageEnemiesRun(float dt) { tickStage(dt); }

// Replaces the current talk. An old one still attached is removed with clean-up, so two talks are
// never shown on top of each other by this path. Null is accepted: the field becomes empty,
// nothing is added, and a wave without a talk needs no special case.
void BattleLayer::showTalk(BattleTalkLayer* talk) {
    if (talkLayer_ && talkLayer_->getParent()) talkLayer_->removeFromParent(true);
    talkLayer_ = talk;
    if (talk) addChild(talk, kTalkZOrder);
}

// Common run step of the opening and closing talks, which differ in nextPhase alone. The stage and
// panels keep moving behind the talk. With no talk the next phase is requested on the first call.
void BattleLayer::runTalk(float dt, int nextPhase) {
    tickStageAndPartyStatus(dt);
    BattleTalkLayer* talk = getTalkLayer();
    if (talk) {
        talk->update(dt);
        if (!talk->getEndTalkFlg()) return;
        // Holds a reference while the talk is taken off its parent and out of the field. Without
        // it the removal could destroy the object before the comparison and reset below.
        engine::RefPtr<BattleTalkLayer> gone(talk);
        if (talk->getParent()) talk->removeFromParent(true);
        // The field is cleared only if it still holds this talk, so another one put there during
        // the removal is kept.
        if (talkLayer_ == talk) talkLayer_.reset();
    }
    requestPhase(nextPhase);
}

// If no talk is created for this wave, showTalk() gets null and the run phase passes straight on
// to the battle start.
void BattleLayer::updateBattleTalkInit(float) {
    showTalk(BattleTalkLayer::createStartTalkWithStageIndex(runningWave()));
}

void BattleLayer::updateBattleTalkRun(float dt) { runTalk(dt, BattleSystem::PHASE_BATTLE_START_INIT); }

void BattleLayer::updateBattleStartInit(float) {
    // Read once, so that the AT bar and the stage are set up for the same wave.
    const int wave = runningWave();
    if (BattleATLayer* bar = getATLayer()) bar->updateStartBattle(wave);
    if (BattleStageLayer* stage = getStageLayer()) stage->setupForBattleStartInit(wave);
    if (BattlePartyStatusLayer* status = getPartyStatusLayer()) {
        status->setupForBattleStart();
        status->updateUnitStatusLayers();
    }
}

// ===== The battle loop (20-42)

void BattleLayer::updateBattleRun(float dt) {
    BattleSystem* system = battle();
    ATManager* clock = system ? system->getATManager() : nullptr;
    // While the clock is stopped, or missing, the bar, stage, combo display and panels all stand
    // still together. Moving one of these updates above the test would let it run on while the
    // others are frozen.
    if (!clock || clock->isStop()) return;
    if (BattleATLayer* bar = getATLayer()) bar->update(dt);
    tickStage(dt);
    // Among the phase handlers this is the one place where the combo display gets time, so it
    // doesn't advance from here during actions, talks or pauses.
    if (BattleStageLayer* stage = getStageLayer()) stage->updateComboLayre(dt);
    tickPartyStatus(dt);
}

// The stage is prepared before the tick, so its first update in the action already works on the
// new state.
void BattleLayer::updateBattleInActionInit(float dt) {
    if (BattleStageLayer* stage = getStageLayer()) stage->setupForInActionInit();
    tickStageAndPartyStatus(dt);
}

// During an action the stage and panels go on, but the AT bar does not: updateBattleRun is the
// handler that updates it.
void BattleLayer::updateBattleInActionRun(float dt) { tickStageAndPartyStatus(dt); }

void BattleLayer::updateBattleFinishAction(float dt) { tickStageAndPartyStatus(dt); }

void BattleLayer::updateForceActionInit(float dt) { tickStageAndPartyStatus(dt); }

void BattleLayer::updateForceActionFinish(float dt) { tickStageAndPartyStatus(dt); }

void BattleLayer::updateBattlePauseInit(float) { displayPauseLayer(); }

// Left empty on purpose of the pause: giving the stage or panels time here would move the battle
// on behind the pause layer.
void BattleLayer::updateBattlePauseRun(float) {}

void BattleLayer::updateBattlePauseCancel(float) {
    if (BattleStageLayer* stage = getStageLayer()) stage->pauseCancel();
}

// Unlike the ordinary pause, this one does not open the pause layer from here. Its run handler
// gives no time either, and its cancel takes the ordinary path.
void BattleLayer::updateTutoBattlePauseInit(float) {}

void BattleLayer::updateTutoBattlePauseRun(float) {}

void BattleLayer::updateTutoBattlePauseCancel(float dt) { updateBattlePauseCancel(dt); }

// Collects drops in the middle of a battle. The order matters: the stage collects and updates
// first, the panels are refreshed next, and the data manager's drop items are cleared last, so the
// earlier calls run while the items still exist.
void BattleLayer::updateBattleRecoverDropCollectInit(float) {
    if (BattleStageLayer* stage = getStageLayer()) {
        stage->collectDropItems(false);
        stage->updateForDropItems();
    }
    if (BattlePartyStatusLayer* status = getPartyStatusLayer()) status->updateUnitStatusLayers();
    if (BattleDataManager* data = dataManager()) data->clearDropItem();
}

void BattleLayer::updateBattleRecoverDropCollectRun(float dt) { tickStageAndPartyStatus(dt); }

void BattleLayer::updateBattleRecoverDropCollectFinish(float dt) { tickStageAndPartyStatus(dt); }

// Uses the same talk field as the opening talk, so showTalk() also removes an opening talk that is
// still attached.
void BattleLayer::updateBattleEndTalkInit(float) {
    showTalk(BattleTalkLayer::createEndTalkWithStageIndex(runningWave()));
}

void BattleLayer::updateBattleEndTalkRun(float dt) { runTalk(dt, BattleSystem::PHASE_BATTLE_DEAD_INIT); }

// The death motions and the departure of the status panels start together; the run phase then
// waits for both.
void BattleLayer::updateBattleDeadInit(float) {
    if (BattleStageLayer* stage = getStageLayer()) stage->playDeadMotions();
    if (BattlePartyStatusLayer* status = getPartyStatusLayer()) status->dropoutBattleStatusLayers();
}

// Waits until the drops have finished and the panels have left, in whichever order that happens.
// If the drops are done but a panel is still leaving, the phase stays. A missing layer is not
// waited for.
void BattleLayer::updateBattleDeadRun(float dt) {
    tickStageAndPartyStatus(dt);
    BattleStageLayer* stage = getStageLayer();
    BattlePartyStatusLayer* status = getPartyStatusLayer();
    if (stage && !stage->isFinishDropItems()) return;
    if (status && !status->isFinishedDropoutBattleStatusLayers()) return;
    requestPhase(BattleSystem::PHASE_BATTLE_DROP_COLLECT_INIT);
}

void BattleLayer::updateBattleDropCollectInit(float) {
    // Passes true where the collection during battle passes false, and leaves the data manager's
    // drop items alone.
    if (BattleStageLayer* stage = getStageLayer()) stage->collectDropItems(true);
}

// The drop collection of phase 39 runs on its own actions while the model decides.
void BattleLayer::updateBattleDropCollectRun(float) {}

// The change starts exactly as the first one does. The difference lies in the run handler, which
// returns to the battle instead of going on with the wave's opening.
void BattleLayer::updateBattleChangeUnitInit(float dt) { updateFirstChangeUnitInit(dt); }

void BattleLayer::updateBattleChangeUnitRun(float dt) {
    tickStageAndPartyStatus(dt);
    // Everything below runs once per change: it is reached when all waits are over, and the
    // request at the end moves the battle on at the next frame.
    if (!isFinishedChangeUnit()) return;
    if (BattleStageLayer* stage = getStageLayer()) {
        stage->setCharacterInfoDisplayForUnits(true);
        stage->changeBattleUnitForAfter();
    }
    if (BattleSystem* system = battle()) {
        // The action is closed on the clock before the battle loop is requested, because
        // updateBattleRun looks at the clock first and does nothing while it is stopped.
        if (ATManager* clock = system->getATManager()) clock->finishAction();
    }
    requestPhase(BattleSystem::PHASE_BATTLE_RUN);
}

// ===== A decided battle (43-64)

void BattleLayer::updateBattleEndInit(float) {
    if (BattlePartyStatusLayer* status = getPartyStatusLayer()) status->setupForBattleEnd();
}

// The layer is not kept in a field. The tag is the link to updateStageWinRun, which finds it again
// among the children, so both must use the same one.
void BattleLayer::updateStageWinInit(float) {
    if (BattleStageWinLayer* win = BattleStageWinLayer::createFromCcbi()) {
        win->setPosition(0.0f, 0.0f);
        win->setTag(kStageWinTag);
        addChild(win, kStageWinZOrder);
    }
    if (BattleStageLayer* stage = getStageLayer()) stage->setupForStageWin();
}

// A wave-win layer that is missing or not yet complete keeps the phase waiting.
void BattleLayer::updateStageWinRun(float) {
    // The cast gives null both when no child has the tag and when the child is of another type, so
    // one test covers both cases.
    auto* win = dynamic_cast<BattleStageWinLayer*>(getChildByTag(kStageWinTag));
    if (!win || !win->getCompletedFlag()) return;
    requestPhase(BattleSystem::PHASE_NEXT_STAGE);
    // The delegate is taken off before the layer is removed, so the timeline player can't call
    // back into an object that may be gone. The layer must not be used after the removal.
    if (engine::TimelinePlayer* manager = win->getCcbAnimationManager()) manager->setDelegate(nullptr);
    win->removeFromParent(true);
}

// Readies the stage, panels, bar and stage info for the following wave. The panels are set up
// before their contents are refreshed, and no phase is requested here.
void BattleLayer::updateNextStage(float) {
    if (BattleStageLayer* stage = getStageLayer()) stage->setupForNextStage();
    if (BattlePartyStatusLayer* status = getPartyStatusLayer()) {
        status->setupForNextStage();
        status->updateUnitStatusLayers();
    }
    if (BattleATLayer* bar = getATLayer()) bar->updateNextStage();
    if (StageInfoLayer* info = getStageInfoLayer()) info->setupNextStage();
}

void BattleLayer::updateClearInit(float dt) {
    // The flag is shared with updateGameOverInit, so the result that comes first is the one shown.
    // While it is set, a further call of either handler adds no second overlay and plays no second
    // sound.
    if (!resultShown_) {
        resultShown_ = true;
        // A debug skip whose result could not be stored comes here from the loading phases:
        // its screen would swallow the overlay's taps.
        dismissDataSettingLayer();
        if (BattleClearLayerForCCB* clear = BattleClearLayerForCCB::createFromCcbi()) {
            clear->setPosition(0.0f, 0.0f);
            addChild(clear, kResultZOrder);
        }
        // If the time limit ended the battle, the music goes on, the clear sound is not played and
        // the stage is not set up for a clear. The overlay above is added either way.
        if (!endedByTimeLimit()) {
            if (BattleSystem* system = battle()) {
                system->stopBgmSound();
                system->soundEffectPlayWithDelayAndFilepath(0.0f, "sounds/app/se/stageclear.mp3");
            }
            if (BattleStageLayer* stage = getStageLayer()) stage->setupForClear();
        }
    }
    tickStage(dt);
    // Stands outside the guard, as does the tick, so both happen again if the phase is entered
    // with the result already shown.
    if (BattlePartyStatusLayer* status = getPartyStatusLayer()) status->setupForBeforeResult();
}

void BattleLayer::updateClear(float dt) { tickStage(dt); }

void BattleLayer::updateContinueInit(float dt) {
    if (engine::Node* screen = createContinueLayer()) {
        displayInModal(screen, 200);
    } else if (BattleSystem* system = battle()) {
        // An empty modal would hold the battle in phase 56 for good: the party gives up.
        engine::Log::error("BattleLayer", "no continue screen; the battle is given up");
        // The flag is set before the phase changes, so it is already in place when the game-over
        // phase begins. Without a data manager the change is still made.
        if (BattleDataManager* data = system->getDataManager()) data->setGiveUpFlag(true);
        system->changePhase(BattleSystem::PHASE_GAME_OVER_INIT);
    }
    tickStage(dt);
}

void BattleLayer::updateContinue(float dt) { tickStage(dt); }

void BattleLayer::updateGameOverInit(float dt) {
    // The counterpart of the clear handler, under the same flag. Setting the flag before the
    // overlay is created means that a failed creation is not tried again.
    if (!resultShown_) {
        resultShown_ = true;
        if (BattleGameOverLayerForCCB* over = BattleGameOverLayerForCCB::createFromCcbi()) {
            over->setPosition(0.0f, 0.0f);
            addChild(over, kResultZOrder);
        }
        // A battle ended by the time limit gets the overlay without the stop of the sound and
        // without the losing sound.
        if (!endedByTimeLimit()) {
            if (BattleSystem* system = battle()) {
                system->stopSound();
                system->soundEffectPlayWithDelayAndFilepath(0.0f, "sounds/app/se/lose.mp3");
            }
        }
    }
    tickStage(dt);
    if (BattlePartyStatusLayer* status = getPartyStatusLayer()) status->setupForBeforeResult();
}

void BattleLayer::updateGameOver(float dt) { tickStage(dt); }

void BattleLayer::updateResurrectionInit(float dt) {
    if (BattleLayerManager* manager = layerManager()) manager->setupForBeforeResurrection();
    tickStage(dt);
}

// Waits for the status panels alone and then goes to the battle start, skipping the entrances,
// stage info and talk. The wave index is read again there, so the running wave is set up anew.
// Without a panel layer there is no wait.
void BattleLayer::updateResurrection(float dt) {
    tickStage(dt);
    BattlePartyStatusLayer* status = getPartyStatusLayer();
    if (!status || status->isFinishedEnterBattleStatusLayers()) requestPhase(BattleSystem::PHASE_BATTLE_START_INIT);
}

// The stage is prepared first, so that happens even when one of the layers below can't be created.
// In that case the handler ends without a modal and the run phase still ticks the stage.
void BattleLayer::updateBattleAfterEffectInit(float) {
    if (BattleStageLayer* stage = getStageLayer()) stage->setupForBattleAfterEffect();
    BattleAfterEffectLayer* effect = BattleAfterEffectLayer::create();
    if (!effect) return;
    ModalLayer* modal = ModalLayer::create();
    if (!modal) return;
    // The effect takes its size from the modal, which is why the modal has to exist before the
    // effect is laid out.
    effect->setContentSize(modal->getContentSize());
    effect->setPosition(0.0f, 0.0f);
    // Without the close button the player can't use it to dismiss the modal while the effect is
    // running.
    modal->setCloseButtonEnable(false);
    modal->setBGColor(engine::Rgb8{0, 0, 0}, 0);
    modal->addContentsNode(effect);
    if (VQScene* s = scene()) s->displayModalLayer(modal);
}

void BattleLayer::updateBattleAfterEffectRun(float dt) { tickStage(dt); }

// ===== Player versus player (68-72)

void BattleLayer::updatePVPUnitsStatusInit(float) {}

// Nothing is ticked in the units' status phases of a player battle, so the stage gets its first
// time from here in the stage info run.
void BattleLayer::updatePVPUnitsStatusRun(float) {}

// Here the info movie and both entrances start in one phase, where an ordinary battle brings in
// units and enemies in separate phases.
void BattleLayer::updatePVPStageInfoInit(float) {
    if (BattleLayerManager* manager = layerManager()) manager->startMovieOfPVPStageInfo();
    // Placed between the movie and the entrances: a key registered by the movie's start would be
    // dropped, while keys of the entrances are kept.
    resetKeys();
    if (BattleStageLayer* stage = getStageLayer()) {
        // Both sides get the same value, which the ordinary entrances leave at its default. Change
        // the two together to keep the sides alike.
        stage->enterStageByUnits(3.0f);
        stage->enterStageByEnemies(3.0f);
    }
}

// This tick is what moves the entrances on, since the init handler starts them without giving them
// time.
void BattleLayer::updatePVPStageInfoRun(float dt) { tickStage(dt); }

void BattleLayer::updatePVPStageInfoFinish(float dt) { tickStage(dt); }
