/*
 * Runs a battle as a state machine and owns the managers that do the work. Each updateSystem step
 * adopts the phase requested last, updates the end monitor, runs one handler for that phase and
 * then the audio. Handlers move the battle on by requesting another phase, which takes effect on
 * the next step; some phases have an empty handler or none and stay until changePhase is called
 * from elsewhere. The single instance also installs the services through which battle records
 * reach the managers. At the end the result is stored first, and only then is the battle saved as
 * ended.
 */
#include "battle/BattleSystem.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "app/data/DebugSwitches.h"
#include "app/data/GameSettings.h"
#include "app/data/ResourcesManager.h"
#include "app/data/SecretKeys.h"
#include "app/data/VQFileUtils.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/platform/Loading.h"
#include "app/server/PostData.h"
#include "app/sound/AudioManager.h"
#include "battle/ATManager.h"
#include "battle/BattleActionDirectorInterface.h"
#include "battle/BattleBossConfig.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLogics.h"
#include "battle/BattleManagerFactory.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystemServices.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/FrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "engine/sched/Scheduler.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/text/FontCache.h"

namespace {

// The one running system, or null outside a battle. sharedSystem creates it on demand, while
// existingSystem only looks.
BattleSystem* g_system = nullptr;
// Counts the systems built so far. The first one gets 1, which leaves 0 free for currentGeneration
// to mean that no system exists.
unsigned g_lastGeneration = 0;

// Indexed by phase number, so the order has to match the phase constants and the handler table in
// runPhaseHandler. A null entry keeps the place of a phase without a name, for example 8 to 11,
// and getPhaseString answers "unknown" for it.
const char* const kPhaseNames[BattleSystem::PHASE_COUNT] = {
    "PHASE_INVALID",
    "PHASE_BATTLE_INIT",
    "PHASE_BATTLE_INIT_START",
    "PHASE_BATTLE_INIT_RUN",
    "PHASE_BATTLE_INIT_FINISH",
    "PHASE_SETUP_STAGE",
    "PHASE_ENTER_STAGE_UNITS_INIT",
    "PHASE_ENTER_STAGE_UNITS_RUN",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "PHASE_STAGE_INFO_INIT",
    "PHASE_STAGE_INFO_RUN",
    nullptr,
    "PHASE_ENTER_STAGE_ENEMIES_INIT",
    "PHASE_ENTER_STAGE_ENEMIES_RUN",
    "PHASE_TALK_INIT",
    "PHASE_TALK_RUN",
    "PHASE_BATTLE_START_INIT",
    "PHASE_BATTLE_RUN",
    "PHASE_BATTLE_IN_ACTION_INIT",
    "PHASE_BATTLE_IN_ACTION_RUN",
    "PHASE_BATTLE_FINISH_ACTION",
    "PHASE_FORCE_ACTION_INIT",
    "PHASE_FORCE_ACTION_FINISH",
    "PHASE_BATTLE_PAUSE_INIT",
    "PHASE_BATTLE_PAUSE_RUN",
    "PHASE_BATTLE_PAUSE_CANCEL",
    "PHASE_TUTO_BATTLE_PAUSE_INIT",
    "PHASE_TUTO_BATTLE_PAUSE_RUN",
    "PHASE_TUTO_BATTLE_PAUSE_CANCEL",
    "PHASE_BATTLE_RECOVER_DROP_COLLECT_INIT",
    "PHASE_BATTLE_RECOVER_DROP_COLLECT_RUN",
    nullptr,
    "PHASE_END_TALK_INIT",
    "PHASE_END_TALK_RUN",
    "PHASE_BATTLE_DEAD_INIT",
    "PHASE_BATTLE_DEAD_RUN",
    "PHASE_BATTLE_DROP_COLLECT_INIT",
    "PHASE_BATTLE_DROP_COLLECT_RUN",
    "PHASE_BATTLE_CHANGE_UNIT_INIT",
    "PHASE_BATTLE_CHANGE_UNIT_RUN",
    "PHASE_BATTLE_END_INIT",
    "PHASE_BATTLE_END",
    "PHASE_BATTLE_END_BY_TURN",
    "PHASE_BATTLE_END_BY_WAIT",
    nullptr,
    "PHASE_FORCE_BATTLE_END_INIT",
    "PHASE_FORCE_BATTLE_END",
    "PHASE_STAGE_WIN_INIT",
    "PHASE_STAGE_WIN_RUN",
    "PHASE_NEXT_STAGE",
    "PHASE_CLEAR_INIT",
    "PHASE_CLEAR",
    "PHASE_CONTINUE_INIT",
    "PHASE_CONTINUE",
    "PHASE_GAME_OVER_INIT",
    "PHASE_GAME_OVER",
    "PHASE_DRAW_INIT",
    "PHASE_DRAW",
    "PHASE_RESURRECTION_INIT",
    "PHASE_RESURRECTION",
    "PHASE_BATTLE_AFTER_EFFECT_INIT",
    "PHASE_BATTLE_AFTER_EFFECT_RUN",
    "PHASE_END",
    nullptr,
    nullptr,
    "PHASE_PVP_UNITS_STATUS_INIT",
    "PHASE_PVP_UNITS_STATUS_RUN",
    "PHASE_PVP_STAGE_INFO_INIT",
    "PHASE_PVP_STAGE_INFO_RUN",
    "PHASE_PVP_STAGE_INFO_FINISH",
};

// Has one entry more than there are modes, since the count itself is named too. That is why
// getPlayModeString accepts a mode equal to PLAY_MODE_COUNT.
const char* const kPlayModeNames[BattleSystem::PLAY_MODE_COUNT + 1] = {
    "PLAY_MODE_INVALID", "PLAY_MODE_NORMAL", "PLAY_MODE_FAST", "PLAY_MODE_SLOW", "PLAY_MODE_STOP", "PLAY_MODE_COUNT"};

// Normal, fast, slow, stop.
const float kPlaySpeeds[] = {1.2f, 1.8f, 0.6f, 0.0f};

// Adds without wrapping round. A sum can overflow only when both numbers have the same sign, so
// the sign of b tells which end was passed: INT64_MAX plus 1 stays INT64_MAX, and INT64_MIN plus
// -1 stays INT64_MIN.
int64_t saturatedAdd(int64_t a, int64_t b) {
    int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

// Totals of one side for the battle result. The text holds one digit per character after a leading
// '#', in list order: three characters with the second one fallen give "#101".
struct SideSummary {
    int64_t hp = 0;
    int64_t damageTaken = 0;
    std::string alives = "#";
};

SideSummary summarise(engine::RefArray* characters) {
    SideSummary s;
    for (engine::RefObject* o : engine::each(characters)) {
        auto* c = dynamic_cast<BattleCharacter*>(o);
        // Entries of another kind are skipped and get no digit, so positions in the text count
        // characters only.
        if (!c) continue;
        s.hp = saturatedAdd(s.hp, c->getHP());
        s.damageTaken = saturatedAdd(s.damageTaken, c->getTotalDamageOfStage());
        s.alives += c->isAlive() ? '1' : '0';
    }
    return s;
}

std::string integerText(int64_t value) {
    // The longest 64-bit number has 20 characters with its sign, so 32 bytes hold it and the
    // closing zero.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    return buffer;
}

std::string wholeText(double value) {
    char buffer[64];
    // Prints without decimals by rounding, not by cutting off: 12.6 becomes "13".
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

}  // namespace

// What the battle records ask of the running battle, answered by this system's managers.
class BattleSystem::Services : public BattleSystemServices {
public:
    explicit Services(BattleSystem* system) : system_(system) {}

    std::string getSaveDirPath() override {
        // Like the other answers here, this one falls back to a default while its manager is
        // missing, so records can ask at any time in the system's life.
        return data() ? data()->getSaveDirPath() : BattleSystemServices::getSaveDirPath();
    }
    BattleStageData* getStageData() override { return data() ? data()->getStageData() : nullptr; }
    engine::RefArray* getUnits() override { return data() ? data()->getUnits() : nullptr; }
    BattleData* getRunningBattleData() override { return data() ? data()->getRunningBattleData() : nullptr; }
    int getRunningBattleDataIndex() override { return data() ? data()->getRunningBattleDataIndex() : 0; }
    engine::RefArray* getCommandsMasterDataByCharacter(BattleCharacter* character) override {
        return data() ? data()->getCommandsMasterDataByCharacter(character) : nullptr;
    }
    CharacterCommand* getCommandMasterDataByID(int id) override {
        return data() ? data()->getCommandMasterDataByID(id) : nullptr;
    }
    int getCountMaxOfForcingCommand() override { return data() ? data()->getCountMaxOfForcingCommand() : 10; }
    void setNeedChangeUnitPhase(bool flag) override {
        if (data()) data()->setNeedChangeUnitPhase(flag);
    }
    bool isPVP() override { return system_->isPVP(); }
    float wait(float low, float high) override {
        return rules() ? rules()->wait(low, high) : BattleSystemServices::wait(low, high);
    }
    int calculateHPRecoveryByDropItem(int count, BattleCharacter* character) override {
        return rules() ? rules()->calculateHPRecoveryByDropItem(count, character) : 0;
    }
    float calculateMPChargeByDropItem(int count, BattleCharacter* character) override {
        return rules() ? rules()->calculateMPChargeByDropItem(count, character) : 0.0f;
    }
    double getTotalProgressWait() override { return clock() ? clock()->getTotalProgressWait() : 0.0; }
    void setTotalProgressWait(double wait) override {
        if (clock()) clock()->setTotalProgressWait(wait);
    }
    float getElapsedTimeTotal() override { return monitor() ? monitor()->getElapsedTimeTotal() : 0.0f; }
    void setElapsedTimeTotal(float seconds) override {
        if (monitor()) monitor()->setElapsedTimeTotal(seconds);
    }
    float getCurrentWait() override { return monitor() ? monitor()->getCurrentWait() : 0.0f; }
    float getRemainingTimeInSeconds() override {
        return monitor() ? monitor()->getRemainingTimeInSeconds() : 0.0f;
    }
    // Besides the base check, the monitor has to be watching the running wave. The two indices can
    // differ between the step to the next wave and the monitor's own setup for it.
    bool isEndMonitorOfWave(const BattleData* wave) override {
        return monitor() && BattleSystemServices::isEndMonitorOfWave(wave) &&
               monitor()->getMonitoredWaveIndex() == getRunningBattleDataIndex();
    }
    void setupCharacterIDList(int waveIndex) override {
        if (SkeletonCache* cache = ResourcesManager::sharedManager()->getMotionResources()) {
            cache->setupCharacterIDList(waveIndex);
        }
    }

private:
    // The managers are looked up at each call and not kept, because initSystem and the
    // changeManager methods replace them while this object stays installed.
    BattleDataManager* data() const { return system_->getDataManager(); }
    BattleLogics* rules() const { return system_->getLogics(); }
    ATManager* clock() const { return system_->getATManager(); }
    BattleEndMonitor* monitor() const { return system_->getEndMonitor(); }

    // Not owned: the system owns this object and deletes it in its destructor.
    BattleSystem* system_;
};

// ===== Life cycle

BattleSystem::BattleSystem() : generation_(++g_lastGeneration) {}

// The services go with the object and not already in Destroy, so they outlast a Destroy that a
// phase handler triggers in the middle of updateSystem.
BattleSystem::~BattleSystem() { delete services_; }

BattleSystem* BattleSystem::sharedSystem() {
    if (!g_system) {
        // Survives Destroy, so the test reset is registered once however many systems are built.
        static bool resetRegistered = false;
        if (!resetRegistered) {
            resetRegistered = true;
            engine::registerTestReset("BattleSystem", [] { Destroy(); });
        }
        // The pointer is set before init runs, so code that asks for the shared system during init
        // gets this instance instead of building a second one. The services are installed before
        // init for the same reason: they already answer while the managers are being created.
        g_system = new BattleSystem();
        g_system->services_ = new Services(g_system);
        BattleSystemServices::install(g_system->services_);
        g_system->init();
    }
    return g_system;
}

void BattleSystem::Destroy() {
    BattleSystem* system = g_system;
    if (!system) return;
    // Cleared before the teardown, so a nested Destroy returns at once and existingSystem already
    // answers null while the managers go.
    g_system = nullptr;
    system->debugMode_ = false;
    system->inBattle_ = false;
    ResourcesManager::sharedManager()->cleanMotionResources();
    system->releaseManagers();
    // The records fall back to answering as outside a battle, unless a test put its own
    // services in place meanwhile.
    if (&BattleSystemServices::current() == system->services_) BattleSystemServices::install(nullptr);
    // Gives up the reference held by the shared pointer. If updateSystem is on the stack, its
    // guard keeps the object alive until that step is over.
    system->release();
}

BattleSystem* BattleSystem::existingSystem() { return g_system; }

unsigned BattleSystem::currentGeneration() { return g_system ? g_system->generation_ : 0; }

// Takes the generation the caller's scene was opened with, so a scene that closes late cannot end
// its successor's battle: a call with 3 leaves a running system of generation 4 alone. The time
// scale belongs to the whole engine and is reset in both cases, or the next scene would inherit a
// paused or fast battle's speed.
void BattleSystem::finishBattleScene(unsigned generation) {
    if (g_system && g_system->generation_ == generation) Destroy();
    engine::Scheduler::shared().setTimeScale(1.0f);
}

// Creates all six managers through the current factory, which lets tests and other battle kinds
// supply their own. It runs again from initSystem, and it leaves the phase and the play mode as
// they are.
bool BattleSystem::init() {
    BattleManagerFactory& factory = BattleManagerFactory::current();
    dataManager_ = factory.createDataManager();
    atManager_ = ATManager::create();
    layerManager_ = factory.createLayerManager();
    logics_ = factory.createLogics();
    actionDirector_ = factory.createActionDirector();
    endMonitor_ = BattleEndMonitor::create();
    inBattle_ = false;
    forceBattleEnd_ = false;
    debugMode_ = false;
    ResourcesManager::sharedManager()->initMotionResources();
    return true;
}

// Until init runs again, all managers are null and the services give their default answers.
void BattleSystem::releaseManagers() {
    endMonitor_.reset();
    actionDirector_.reset();
    logics_.reset();
    dataManager_.reset();
    atManager_.reset();
    layerManager_.reset();
}

// Rebuilds the managers and empties the image caches but keeps the object, so the generation stays
// the same and a scene opened for this system can still finish it.
void BattleSystem::initSystem() {
    releaseManagers();
    engine::FrameCache::shared().removeAllFrames();
    engine::TextureCache::shared().removeAllTextures();
    init();
}

// Swaps only the managers for data, layers and rules. The battle clock, the end monitor and the
// action director stay, and so does what they have counted.
void BattleSystem::changeManagerToNormal() {
    BattleManagerFactory& factory = BattleManagerFactory::current();
    dataManager_ = factory.createDataManager();
    layerManager_ = factory.createLayerManager();
    logics_ = factory.createLogics();
}

void BattleSystem::changeManagerToTuto() {
    BattleManagerFactory& factory = BattleManagerFactory::current();
    dataManager_ = factory.createTutoDataManager();
    layerManager_ = factory.createTutoLayerManager();
    logics_ = factory.createTutoLogics();
}

void BattleSystem::changeManagerToDebug() {
    // The flag outlasts the swap of the data manager: makePostData reads it at the end to keep the
    // result in a local file instead of storing it for posting.
    debugMode_ = true;
    dataManager_ = BattleManagerFactory::current().createDebugDataManager();
}

// ===== Phase and play mode

void BattleSystem::changePhase(int phase) {
    // Remembers where a pause has to lead back to. Pausing in phase 20 stores 20, and the moves
    // 26, 27 and 28 leave it alone because isPause is true by then. If a change was already
    // pending, say from 20 to 21, then 21 is stored, so the request that the pause displaces is
    // carried out after it.
    if (phase == PHASE_BATTLE_PAUSE_INIT || phase == PHASE_TUTO_BATTLE_PAUSE_INIT || !isPause()) {
        returnPhase_ = requestedPhase_ != phase_ ? requestedPhase_ : phase_;
    }
    // Only a request: phase_ follows at the start of the next step. Of several requests made
    // before then, the last one wins and the others are not entered.
    requestedPhase_ = phase;
}

bool BattleSystem::isPause() const {
    // Relies on both groups of pause phases being numbered without a gap, 26 to 31. A phase
    // inserted between them would count as a pause as well.
    return phase_ >= PHASE_BATTLE_PAUSE_INIT && phase_ <= PHASE_TUTO_BATTLE_PAUSE_CANCEL;
}

bool BattleSystem::isBattleEnd() { return logics_ && logics_->judgeBattleEnd(); }

float BattleSystem::getPlaySpeed(int mode) {
    // Modes 1 to 4 map to entries 0 to 3 of the table; anything else has speed 0. The debug switch
    // triples the value, so fast becomes 5.4 instead of 1.8, while stop remains 0.
    if (mode < PLAY_MODE_NORMAL || mode > PLAY_MODE_STOP) return 0.0f;
    float speed = kPlaySpeeds[mode - 1];
    return DebugSwitches::isOn(DebugSwitches::HIGH_SPEED) ? speed * 3.0f : speed;
}

void BattleSystem::setTimeScale(float scale) { engine::Scheduler::shared().setTimeScale(scale); }

void BattleSystem::playOnNormal() {
    float speed = getPlaySpeed(PLAY_MODE_NORMAL);
    // The mode is only requested and becomes current with the next updatePlayMode, whereas the
    // clock and the time scale are told at once.
    requestedPlayMode_ = PLAY_MODE_NORMAL;
    if (atManager_) atManager_->play();
    setTimeScale(speed);
}

bool BattleSystem::playOnFast() {
    // Works as a toggle: a call while fast is current goes back to normal and returns false. The
    // test reads the current mode and not the requested one, so a second call before the next step
    // asks for fast again.
    if (playMode_ == PLAY_MODE_FAST) {
        playOnNormal();
        return false;
    }
    float speed = getPlaySpeed(PLAY_MODE_FAST);
    requestedPlayMode_ = PLAY_MODE_FAST;
    if (atManager_) atManager_->playOnFast();
    setTimeScale(speed);
    return true;
}

bool BattleSystem::playOnSlow() {
    // The same toggle as in playOnFast, between slow and normal.
    if (playMode_ == PLAY_MODE_SLOW) {
        playOnNormal();
        return false;
    }
    float speed = getPlaySpeed(PLAY_MODE_SLOW);
    requestedPlayMode_ = PLAY_MODE_SLOW;
    if (atManager_) atManager_->playOnSlow();
    setTimeScale(speed);
    return true;
}

bool BattleSystem::pause() {
    // Refuses while a phase change is pending, so an ordinary pause does not cut into a
    // transition. It is also limited to the two phases in which the battle is running or an action
    // is playing; the caller learns from the result whether the pause was accepted.
    if (phase_ != requestedPhase_) return false;
    if (phase_ != PHASE_BATTLE_RUN && phase_ != PHASE_BATTLE_IN_ACTION_RUN) return false;
    requestedPlayMode_ = PLAY_MODE_STOP;
    if (atManager_) atManager_->stop();
    setTimeScale(getPlaySpeed(PLAY_MODE_STOP));
    changePhase(PHASE_BATTLE_PAUSE_INIT);
    return true;
}

void BattleSystem::play() {
    // The battle comes back at normal speed, even if it ran fast or slow before the pause.
    playOnNormal();
    // The cancel phase then leads back to the phase that changePhase remembered.
    changePhase(PHASE_BATTLE_PAUSE_CANCEL);
}

// Unlike pause, this accepts any phase and leaves the engine's time scale alone: the battle clock
// stops, but scheduled animation is not slowed.
void BattleSystem::tutoPause() {
    requestedPlayMode_ = PLAY_MODE_STOP;
    if (atManager_) atManager_->stop();
    changePhase(PHASE_TUTO_BATTLE_PAUSE_INIT);
}

// Returns true while there is still time to wait. With a delay of 0.5 and steps of 0.2, the first
// two calls leave 0.3 and 0.1 and return true; the third passes zero, resets the delay to 0 and
// returns false. With no delay set, the first call returns false.
bool BattleSystem::waitChangePhaseDelay(float dt) {
    changePhaseDelay_ -= dt;
    if (changePhaseDelay_ <= 0.0f) {
        changePhaseDelay_ = 0.0f;
        return false;
    }
    return true;
}

void BattleSystem::updatePhase() {
    if (requestedPhase_ != phase_) phase_ = requestedPhase_;
}

void BattleSystem::updatePlayMode() {
    if (requestedPlayMode_ != playMode_) playMode_ = requestedPlayMode_;
}

int BattleSystem::updateSystem(float dt) {
    // A handler may end the battle (and with it this system) before the step is over.
    engine::RetainGuard keep(this);
    // Adopted once, before the handler, so phase_ stays the same for the whole step even though
    // the handler may already have requested the next phase.
    updatePhase();
    updatePlayMode();
    if (endMonitor_) endMonitor_->update(dt);
    runPhaseHandler(dt);
    AudioManager::sharedManager()->update(dt);
    // This is the phase that was handled in this step, not the one just requested.
    return phase_;
}

bool BattleSystem::isTutorial() const { return GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG); }

// ===== The phase machine

void BattleSystem::runPhaseHandler(float dt) {
    using Handler = void (BattleSystem::*)(float);
    // One model handler per phase; null where the phase waits for the views alone.
    static const Handler kHandlers[PHASE_COUNT] = {
        nullptr,                                             // 0
        &BattleSystem::updateBattleInit,                     // 1
        &BattleSystem::updateBattleInitStart,                // 2
        &BattleSystem::updateBattleInitRun,                  // 3
        &BattleSystem::updateBattleInitFinish,               // 4
        &BattleSystem::updateSetupStage,                     // 5
        &BattleSystem::updateEnterStageUnitsInit,            // 6
        &BattleSystem::updateEnterStageUnitsRun,             // 7
        &BattleSystem::updateFirstChangeUnitInit,            // 8
        &BattleSystem::updateFirstChangeUnitRun,             // 9
        &BattleSystem::updatePartyStatusInit,                // 10
        &BattleSystem::updatePartyStatusRun,                 // 11
        &BattleSystem::updateStageInfoInit,                  // 12
        &BattleSystem::updateStageInfoRun,                   // 13
        &BattleSystem::updateStageInfoFinish,                // 14
        &BattleSystem::updateEnterStageEnemiesInit,          // 15
        &BattleSystem::updateEnterStageEnemiesRun,           // 16
        &BattleSystem::requestTalkRun,                       // 17
        nullptr,                                             // 18
        &BattleSystem::updateBattleStartInit,                // 19
        &BattleSystem::updateBattleRun,                      // 20
        &BattleSystem::updateBattleInActionInit,             // 21
        &BattleSystem::updateBattleInActionRun,              // 22
        &BattleSystem::updateBattleFinishAction,             // 23
        &BattleSystem::updateForceActionInit,                // 24
        &BattleSystem::updateForceActionFinish,              // 25
        &BattleSystem::updateBattlePauseInit,                // 26
        &BattleSystem::updateBattlePauseRun,                 // 27
        &BattleSystem::updateBattlePauseCancel,              // 28
        &BattleSystem::updateTutoBattlePauseInit,            // 29
        &BattleSystem::updateTutoBattlePauseRun,             // 30
        &BattleSystem::updateTutoBattlePauseCancel,          // 31
        &BattleSystem::updateBattleRecoverDropCollectInit,   // 32
        &BattleSystem::updateBattleRecoverDropCollectRun,    // 33
        &BattleSystem::updateBattleRecoverDropCollectFinish, // 34
        &BattleSystem::requestEndTalkRun,                    // 35
        nullptr,                                             // 36
        &BattleSystem::updateBattleDeadInit,                 // 37
        nullptr,                                             // 38
        &BattleSystem::updateBattleDropCollectInit,          // 39
        &BattleSystem::updateBattleDropCollectRun,           // 40
        &BattleSystem::updateBattleChangeUnitInit,           // 41
        nullptr,                                             // 42
        &BattleSystem::updateBattleEndInit,                  // 43
        &BattleSystem::updateBattleEnd,                      // 44
        &BattleSystem::updateBattleEndByTurn,                // 45
        &BattleSystem::updateBattleEndByWait,                // 46
        &BattleSystem::updateBattleEndByTime,                // 47
        &BattleSystem::updateForceBattleEndInit,             // 48
        &BattleSystem::updateForceBattleEnd,                 // 49
        &BattleSystem::updateStageWinInit,                   // 50
        nullptr,                                             // 51
        &BattleSystem::updateNextStage,                      // 52
        &BattleSystem::updateClearInit,                      // 53
        nullptr,                                             // 54
        &BattleSystem::updateContinueInit,                   // 55
        nullptr,                                             // 56
        &BattleSystem::updateGameOverInit,                   // 57
        nullptr,                                             // 58
        &BattleSystem::updateDrawInit,                       // 59
        &BattleSystem::updateDraw,                           // 60
        &BattleSystem::updateResurrectionInit,               // 61
        nullptr,                                             // 62
        &BattleSystem::updateBattleAfterEffectInit,          // 63
        nullptr,                                             // 64
        nullptr,                                             // 65
        &BattleSystem::updateGotoTitle,                      // 66
        &BattleSystem::updateGotoWeb,                        // 67
        &BattleSystem::updatePVPUnitsStatusInit,             // 68
        &BattleSystem::updatePVPUnitsStatusRun,              // 69
        &BattleSystem::updatePVPStageInfoInit,               // 70
        &BattleSystem::updatePVPStageInfoRun,                // 71
        &BattleSystem::updatePVPStageInfoFinish,             // 72
    };
    // The handlers use the data manager without checking it, so none of them runs while it is
    // missing. The range check protects the table from a number passed to changePhase.
    if (!dataManager_ || phase_ < 0 || phase_ >= PHASE_COUNT) return;
    if (Handler handler = kHandlers[phase_]) (this->*handler)(dt);
}

void BattleSystem::updateBattleInit(float) {
    dataManager_->initBattleData();
    changePhase(PHASE_BATTLE_INIT_START);
}

// Requests nothing, so the battle stays here until changePhase is called from outside this
// handler.
void BattleSystem::updateBattleInitStart(float) {}

// Runs again on each step spent in this phase, as it does not request the next one itself.
void BattleSystem::updateBattleInitRun(float) { dataManager_->settingBattleData(); }

void BattleSystem::updateBattleInitFinish(float) {}

// Starts each wave, the first one as well as those that updateNextStage leads to. A
// player-versus-player battle takes its own short route. Otherwise, units that have already
// entered go straight to the stage information, which skips their entry, the first unit change and
// the party status.
void BattleSystem::updateSetupStage(float) {
    inBattle_ = true;
    dataManager_->setupStageStart();
    endMonitor_->setupStageStart();
    if (isPVP()) {
        changePhase(PHASE_PVP_UNITS_STATUS_RUN);
    } else if (dataManager_->getStageData()->getEnteredStageByUnits()) {
        changePhase(PHASE_STAGE_INFO_INIT);
    } else {
        changePhase(PHASE_ENTER_STAGE_UNITS_INIT);
    }
}

void BattleSystem::updateEnterStageUnitsInit(float) { changePhase(PHASE_ENTER_STAGE_UNITS_RUN); }

void BattleSystem::updateEnterStageUnitsRun(float) {
    if (layerManager_->isPlayingDirections()) return;
    // Both the entry movements and the status displays have to be finished before the units count
    // as entered.
    if (!layerManager_->isFinishedEnterBattleStatusLayers()) return;
    dataManager_->getStageData()->setEnteredStageByUnits(true);
    layerManager_->completedEnterStageByUnits();
    // With units on the bench there is a first change of units; without any, the battle goes
    // directly to the party status.
    engine::RefArray* bench = dataManager_->getBenchWarmers();
    changePhase(bench && !bench->empty() ? PHASE_FIRST_CHANGE_UNIT_INIT : PHASE_PARTY_STATUS_INIT);
}

void BattleSystem::updateFirstChangeUnitInit(float) {
    dataManager_->changeBattleUnit();
    changePhase(PHASE_FIRST_CHANGE_UNIT_RUN);
}

void BattleSystem::updateFirstChangeUnitRun(float) {}

void BattleSystem::updatePartyStatusInit(float) {}

void BattleSystem::updatePartyStatusRun(float) {
    if (!layerManager_->isFinishedPartyStatusEffects()) return;
    changePhase(PHASE_STAGE_INFO_INIT);
}

void BattleSystem::updateStageInfoInit(float) {
    dataManager_->setupStageInfo();
    changePhase(PHASE_STAGE_INFO_RUN);
}

// Sets the delay anew on every step, so the half second in updateStageInfoFinish starts in full
// whenever this phase is left.
void BattleSystem::updateStageInfoRun(float) { setChangePhaseDelay(0.5f); }

void BattleSystem::updateStageInfoFinish(float dt) {
    if (waitChangePhaseDelay(dt)) return;
    changePhase(PHASE_ENTER_STAGE_ENEMIES_INIT);
}

void BattleSystem::updateEnterStageEnemiesInit(float) {
    setChangePhaseDelay(0.5f);
    changePhase(PHASE_ENTER_STAGE_ENEMIES_RUN);
}

void BattleSystem::updateEnterStageEnemiesRun(float dt) {
    if (layerManager_->isPlayingDirections()) return;
    BattleStageData* stage = dataManager_->getStageData();
    // This handler keeps running while the delay below counts down. The flag makes sure the views
    // are told of the enemies' arrival once and not on each of those steps.
    if (!stage->getEnteredStageByEnemies()) {
        stage->setEnteredStageByEnemies(true);
        layerManager_->completedEnterStageByEnemies();
    }
    // Reached only after the directions have ended, so the half second set in the init phase
    // starts after the enemies' entry and not during it.
    if (waitChangePhaseDelay(dt)) return;
    changePhase(PHASE_TALK_INIT);
}

void BattleSystem::requestTalkRun(float) { changePhase(PHASE_TALK_RUN); }

void BattleSystem::updateBattleStartInit(float) {
    dataManager_->setupBattleStart();
    // The battle can already be decided before anyone acts. It then goes directly to the end
    // phases, and the monitor is not started.
    if (isBattleEnd()) {
        atManager_->finishAction();
        changePhase(PHASE_BATTLE_END_INIT);
        return;
    }
    endMonitor_->startUpdate();
    changePhase(PHASE_BATTLE_RUN);
}

void BattleSystem::updateBattleRun(float dt) {
    atManager_->updateAT(dt);
    // The queue is emptied before the characters advance, so it holds what this step adds and
    // nothing from an earlier one.
    dataManager_->resetActionQueue();
    dataManager_->updateAT(atManager_->getElapsedAT());
    // Holds the answer of the latest running step. It keeps its value while an action plays,
    // because this handler does not run then, and updateBattleDropCollectRun reads it afterwards.
    forceBattleEnd_ = false;
    endMonitor_->updateAT(dt);
    // The end request comes last, so it replaces an action request of the same frame.
    if (endMonitor_->endBattleToForce()) forceBattleEnd_ = true;
}

void BattleSystem::updateBattleInActionInit(float) {
    dataManager_->resultingInCurrentAction();
    // Without a director, or when it has nothing to execute, the playing phase is skipped.
    // Otherwise the battle would wait there for an action that was not started.
    if (actionDirector_ && actionDirector_->executeAction()) {
        atManager_->inAction();
        changePhase(PHASE_BATTLE_IN_ACTION_RUN);
    } else {
        changePhase(PHASE_BATTLE_FINISH_ACTION);
    }
}

void BattleSystem::updateBattleInActionRun(float dt) {
    if (actionDirector_) actionDirector_->update(dt);
}

void BattleSystem::updateBattleFinishAction(float) {
    // Ends the clock's action state that updateBattleInActionInit began. Actions that were not
    // played also pass through here.
    atManager_->finishAction();
    dataManager_->endStandByOfUntransformedCharacters();
    dataManager_->updateCharactersTransformationStatus();
    changePhase(PHASE_BATTLE_RECOVER_DROP_COLLECT_INIT);
}

void BattleSystem::updateForceActionInit(float) {
    // If no forced action can be set up, the battle simply runs on.
    changePhase(dataManager_->setupForceActionInit() ? PHASE_BATTLE_IN_ACTION_INIT : PHASE_BATTLE_RUN);
}

void BattleSystem::updateForceActionFinish(float) {
    if (!layerManager_->isFinishRunAction()) return;
    // Forced actions are worked off one after another: an index of 0 or more means another one is
    // waiting and starts the next round. Once none is left, the configurations are cleared and the
    // chain joins the ordinary end of an action.
    if (dataManager_->getEnabledIndexOfForceActionConfig() >= 0) {
        changePhase(PHASE_FORCE_ACTION_INIT);
        return;
    }
    dataManager_->resetForceActionConfigs();
    changePhase(PHASE_BATTLE_FINISH_ACTION);
}

void BattleSystem::updateBattlePauseInit(float) {
    // The monitor stands still during the pause, so paused time does not count towards a time
    // limit. updateBattlePauseCancel starts it again.
    endMonitor_->stopUpdate();
    changePhase(PHASE_BATTLE_PAUSE_RUN);
}

void BattleSystem::updateBattlePauseRun(float) {}

void BattleSystem::updateBattlePauseCancel(float) {
    endMonitor_->startUpdate();
    changePhase(returnPhase_);
}

void BattleSystem::updateTutoBattlePauseInit(float) { changePhase(PHASE_TUTO_BATTLE_PAUSE_RUN); }

void BattleSystem::updateTutoBattlePauseRun(float) {}

// Goes back without touching the monitor, since the tutorial pause did not stop it either.
void BattleSystem::updateTutoBattlePauseCancel(float) { changePhase(returnPhase_); }

void BattleSystem::updateBattleRecoverDropCollectInit(float) {
    dataManager_->healDropItems();
    changePhase(PHASE_BATTLE_RECOVER_DROP_COLLECT_RUN);
}

void BattleSystem::updateBattleRecoverDropCollectRun(float) { changePhase(PHASE_BATTLE_RECOVER_DROP_COLLECT_FINISH); }

void BattleSystem::updateBattleRecoverDropCollectFinish(float) {
    // A character waiting to transform acts before the wave is judged. If that yields a forced
    // action, it is played first and the battle comes through this phase again afterwards.
    if (dataManager_->existTransformationStandByCharacters()) {
        dataManager_->setupForcingCommandOfTransformation();
        if (dataManager_->getEnabledIndexOfForceActionConfig() >= 0) {
            changePhase(PHASE_FORCE_ACTION_INIT);
            return;
        }
    }
    // Beaten enemies lead to the closing talk; otherwise the battle goes on with the fallen
    // characters.
    changePhase(logics_->isLoseOfEnemies() ? PHASE_END_TALK_INIT : PHASE_BATTLE_DEAD_INIT);
}

void BattleSystem::requestEndTalkRun(float) { changePhase(PHASE_END_TALK_RUN); }

void BattleSystem::updateBattleDeadInit(float) { changePhase(PHASE_BATTLE_DEAD_RUN); }

void BattleSystem::updateBattleDropCollectInit(float) { changePhase(PHASE_BATTLE_DROP_COLLECT_RUN); }

void BattleSystem::updateBattleDropCollectRun(float) {
    bool decided = isBattleEnd();
    // Only a decided battle waits for the enemies' death effects; an undecided one goes on while
    // they still play.
    if (decided && layerManager_->isPlayingEnemyDead()) return;
    // The order of these tests sets the priority: a forced end outranks a win or loss by defeat,
    // and both outrank a change of units. Only when none applies does the battle run on.
    if (forceBattleEnd_) {
        changePhase(PHASE_FORCE_BATTLE_END);
    } else if (decided) {
        atManager_->finishAction();
        changePhase(PHASE_BATTLE_END_INIT);
    } else if (dataManager_->getNeedChangeUnitPhase()) {
        changePhase(PHASE_BATTLE_CHANGE_UNIT_INIT);
    } else {
        atManager_->finishAction();
        changePhase(PHASE_BATTLE_RUN);
    }
}

void BattleSystem::updateBattleChangeUnitInit(float) {
    dataManager_->changeBattleUnit();
    // Saved after the change, so a resumed battle has the new line-up. Tutorial battles are not
    // saved.
    if (!isTutorial()) dataManager_->saveAllFast();
    changePhase(PHASE_BATTLE_CHANGE_UNIT_RUN);
}

void BattleSystem::updateBattleEndInit(float) {
    endMonitor_->stopUpdate();
    // Three outcomes are told apart: the last wave is won, the party has lost, or a wave is won
    // with more to come. The first and the last share PHASE_BATTLE_END, and only the first gets an
    // extra second, outside player-versus-player battles.
    if (logics_->isLoseOfEnemies() && dataManager_->isLastStage()) {
        changePhase(PHASE_BATTLE_END);
        if (!isPVP()) setChangePhaseDelay(1.0f);
    } else if (dataManager_->isGameOver()) {
        // A battle against the system's player-versus-player side offers no continue, whatever the
        // data manager would allow.
        bool noContinue = isSystemPVP() || !dataManager_->canContinue();
        changePhase(noContinue ? PHASE_GAME_OVER_INIT : PHASE_CONTINUE_INIT);
    } else {
        changePhase(PHASE_BATTLE_END);
    }
}

void BattleSystem::updateBattleEnd(float dt) {
    // Tested before the delay, so the extra second begins only when the last enemy has finished
    // its death effect.
    if (layerManager_->isPlayingEnemyDead()) return;
    if (waitChangePhaseDelay(dt)) return;
    bool won = logics_->isLoseOfEnemies() && dataManager_->isLastStage();
    changePhase(won ? PHASE_CLEAR_INIT : PHASE_STAGE_WIN_INIT);
}

void BattleSystem::updateBattleEndByTurn(float) { changePhase(PHASE_FORCE_BATTLE_END_INIT); }

void BattleSystem::updateBattleEndByWait(float) { changePhase(PHASE_FORCE_BATTLE_END_INIT); }

void BattleSystem::updateBattleEndByTime(float) { changePhase(PHASE_FORCE_BATTLE_END_INIT); }

void BattleSystem::updateForceBattleEndInit(float) {
    BattleData* wave = dataManager_->getRunningBattleData();
    // Lets the boss make its closing move, when the wave defines one, before the battle is cut
    // off.
    if (wave && wave->isSetBattleEndCommand()) dataManager_->setupForceBossActionOfBattleEnd();
    endMonitor_->stopUpdate();
    // A waiting forced action is played first. Afterwards the battle passes through the usual
    // phases to updateBattleDropCollectRun, where forceBattleEnd_ is still set and brings it to
    // the forced end.
    changePhase(dataManager_->getEnabledIndexOfForceActionConfig() >= 0 ? PHASE_FORCE_ACTION_INIT
                                                                        : PHASE_FORCE_BATTLE_END);
}

void BattleSystem::updateForceBattleEnd(float) {
    // Stays 0 when there is no running wave. Any result other than a draw or a game over,
    // including this one, goes on as a clear.
    int result = 0;
    if (isPVP()) {
        result = logics_->judgeResultOfPVP();
    } else if (BattleData* wave = dataManager_->getRunningBattleData()) {
        result = wave->getBattleEndResult();
    }
    if (result == RESULT_DRAW) {
        changePhase(PHASE_DRAW_INIT);
    } else if (result == RESULT_GAME_OVER) {
        changePhase(PHASE_GAME_OVER_INIT);
    } else {
        changePhase(PHASE_CLEAR_INIT);
    }
}

void BattleSystem::updateStageWinInit(float) { changePhase(PHASE_STAGE_WIN_RUN); }

void BattleSystem::updateNextStage(float) {
    // The index moves before the next wave is set up and saved, so a battle resumed from this save
    // starts in the new wave and not in the one already won.
    dataManager_->addRunningBattleDataIndexOfNextStage();
    dataManager_->setupNextBattle();
    if (!isTutorial()) dataManager_->saveAllFast();
    changePhase(PHASE_SETUP_STAGE);
}

void BattleSystem::updateClearInit(float) {
    // On failure no phase is requested here, so the handler runs again on the next step. That is
    // how a failed write is retried; the game over and draw handlers work alike.
    if (finishBattleWithResult(RESULT_CLEAR)) changePhase(PHASE_CLEAR);
}

void BattleSystem::updateContinueInit(float) {
    soundEffectPlayWithDelayAndFilepath(0.0f, "sounds/app/se/continue.mp3");
    changePhase(PHASE_CONTINUE);
}

void BattleSystem::updateGameOverInit(float) {
    if (finishBattleWithResult(RESULT_GAME_OVER)) changePhase(PHASE_GAME_OVER);
}

void BattleSystem::updateDrawInit(float) {
    if (finishBattleWithResult(RESULT_DRAW)) changePhase(PHASE_DRAW);
}

void BattleSystem::updateDraw(float) {
    // A stage with an after effect plays it before leaving; the others go directly to the web
    // scene.
    changePhase(dataManager_->getStageData()->isSetBattleAfterEffect() ? PHASE_BATTLE_AFTER_EFFECT_INIT
                                                                        : PHASE_GOTO_WEB);
}

void BattleSystem::updateResurrectionInit(float) {
    // The party is revived before either save, so both contain the revived state.
    dataManager_->resurrection();
    dataManager_->saveAll();
    // The last quick save still holds the fallen party; a resume would lay it over the revival.
    if (!isTutorial()) dataManager_->saveAllFast();
    // updateBattleEndInit stopped the monitor when the party fell, so it has to be started again
    // for the rest of the wave.
    endMonitor_->startUpdate();
    changePhase(PHASE_RESURRECTION);
}

void BattleSystem::updateBattleAfterEffectInit(float) { changePhase(PHASE_BATTLE_AFTER_EFFECT_RUN); }

void BattleSystem::updateGotoTitle(float) {
    // The handler can run on further steps before the scene is gone; the flag keeps it from
    // replacing the scene twice. updateGotoWeb shares the flag, so only one of the two exits takes
    // effect.
    if (leftBattle_) return;
    leftBattle_ = true;
    stopSound();
    SceneManager::sharedManager()->replace(scene_def::TITLE_SCENE);
}

void BattleSystem::updateGotoWeb(float) {
    if (leftBattle_) return;
    leftBattle_ = true;
    gotoWeb();
}

void BattleSystem::updatePVPUnitsStatusInit(float) { changePhase(PHASE_PVP_UNITS_STATUS_RUN); }

void BattleSystem::updatePVPUnitsStatusRun(float) {
    if (!layerManager_->isFinishedEnterBattleStatusLayers()) return;
    changePhase(PHASE_PVP_STAGE_INFO_INIT);
}

void BattleSystem::updatePVPStageInfoInit(float) {
    dataManager_->setupStageInfo();
    changePhase(PHASE_PVP_STAGE_INFO_RUN);
}

void BattleSystem::updatePVPStageInfoRun(float) {
    if (layerManager_->isPlayingDirections()) return;
    // Waits for the banner's movie as well as the directions, because both sides count as entered
    // at the same moment here.
    if (layerManager_->isPlayingStageInfoCCB()) return;
    BattleStageData* stage = dataManager_->getStageData();
    stage->setEnteredStageByUnits(true);
    stage->setEnteredStageByEnemies(true);
    layerManager_->completedEnterStageByUnits();
    layerManager_->completedEnterStageByEnemies();
    // Set only on the step that leaves this phase, so the half second runs once, in
    // updatePVPStageInfoFinish.
    setChangePhaseDelay(0.5f);
    changePhase(PHASE_PVP_STAGE_INFO_FINISH);
}

void BattleSystem::updatePVPStageInfoFinish(float dt) {
    if (waitChangePhaseDelay(dt)) return;
    changePhase(PHASE_TALK_INIT);
}

// Stores the result and closes the battle; returns false if the result could not be stored. The
// caller requests its next phase only on success, so that the phase requested here after too many
// failures is not overwritten.
bool BattleSystem::finishBattleWithResult(int result, bool debugRoad) {
    // The saves may say "ended" only once the result they wait to post is on disk: a kill
    // or a failed write before that leaves the battle resumable instead of lost.
    const bool stored = debugRoad ? debugMakePostData(result) : makePostData(result);
    if (!stored) {
        // Counts failures in a row, one for each attempt. Below the limit the phase stays and the
        // caller tries again; at the limit the battle is left for the title without being marked
        // as ended.
        if (++resultWriteFailures_ >= RESULT_WRITE_ATTEMPTS) {
            engine::Log::error("BattleSystem", "the battle result cannot be stored; back to the title, the battle "
                                               "stays resumable");
            resultWriteFailures_ = 0;
            changePhase(PHASE_GOTO_TITLE);
        }
        return false;
    }
    resultWriteFailures_ = 0;
    // The flag is set before the full save so that the save contains it. The quick saves go last:
    // they describe the battle while it was still running.
    dataManager_->getStageData()->setBattleEnded(true);
    dataManager_->saveAll();
    dataManager_->deleteAllFast();
    // From here on saveForSuspend does nothing, so going to the background cannot write a quick
    // save for a finished battle.
    inBattle_ = false;
    return true;
}

void BattleSystem::skipBattleAsClear() {
    // If the result cannot be stored at once, the ordinary clear phase takes over and tries again.
    changePhase(finishBattleWithResult(RESULT_CLEAR, true) ? PHASE_GOTO_WEB : PHASE_CLEAR_INIT);
}

// ===== Sounds

namespace {

AUDIO_DATA audioData(float delay, const std::string& path, bool loop, float duration) {
    AUDIO_DATA data;
    data.delay = delay;
    data.file = path;
    data.loop = loop;
    data.duration = duration;
    return data;
}

}  // namespace

void BattleSystem::soundEffectPlayWithDelayAndMappingNo(float delay, int number) {
    soundEffectPlayWithDelayAndMappingNo(delay, number, 0.0f);
}

void BattleSystem::soundEffectPlayWithDelayAndMappingNo(float delay, int number, float duration) {
    AudioManager* audio = AudioManager::sharedManager();
    audio->pushEffectWithAudioData(audioData(delay, audio->getFilenameWithMappingNo(number), false, duration));
}

void BattleSystem::soundEffectPlayWithDelayAndFilepath(float delay, const std::string& path) {
    AudioManager::sharedManager()->pushEffectWithAudioData(audioData(delay, path, false, 0.0f));
}

void BattleSystem::soundBgmPlayWithDelayAndMappingNo(float delay, int number) {
    AudioManager* audio = AudioManager::sharedManager();
    // Music is queued with the loop flag set, whereas the effect methods above queue their sounds
    // without it.
    audio->pushBgmWithAudioData(audioData(delay, audio->getFilenameWithMappingNo(number), true, 0.0f));
}

void BattleSystem::soundBgmPlayWithDelayAndFilepath(float delay, const std::string& path) {
    AudioManager::sharedManager()->pushBgmWithAudioData(audioData(delay, path, true, 0.0f));
}

void BattleSystem::soundEffectStopLoop() { AudioManager::sharedManager()->stopLoopEffect(); }

void BattleSystem::stopEffectSound() { AudioManager::sharedManager()->stopEffect(); }

void BattleSystem::stopBgmSound() { AudioManager::sharedManager()->stopBgm(); }

void BattleSystem::stopSound() {
    stopEffectSound();
    stopBgmSound();
}

// ===== Battle kind

bool BattleSystem::isPVP() const {
    BattleStageData* stage = dataManager_ ? dataManager_->getStageData() : nullptr;
    // Without a stage the battle counts as an ordinary one.
    if (!stage) return false;
    int type = stage->getBattleType();
    return type == BattleStageData::BATTLE_TYPE_PVP || type == BattleStageData::BATTLE_TYPE_PVP_SYSTEM;
}

bool BattleSystem::isSystemPVP() const {
    BattleStageData* stage = dataManager_ ? dataManager_->getStageData() : nullptr;
    return stage && stage->getBattleType() == BattleStageData::BATTLE_TYPE_PVP_SYSTEM;
}

// ===== Suspend and result

bool BattleSystem::isInAction() const {
    auto acting = [](int phase) {
        return phase == PHASE_BATTLE_IN_ACTION_INIT || phase == PHASE_BATTLE_IN_ACTION_RUN ||
               phase == PHASE_FORCE_ACTION_INIT || phase == PHASE_FORCE_ACTION_FINISH;
    };
    // A pause hides the action behind its own phase, so the remembered phase is tested too: paused
    // during phase 22, the system is in phase 27 and still counts as acting.
    return acting(phase_) || (isPause() && acting(returnPhase_));
}

void BattleSystem::saveForSuspend() {
    if (!inBattle_ || !dataManager_ || isTutorial()) return;
    // No save is made in the middle of an action, paused or not. The quick save written before it
    // remains the state to resume from.
    if (isInAction()) return;
    if (!dataManager_->isSaveDataOfMake()) return;
    dataManager_->saveAllFast();
}

bool BattleSystem::makePostData(int result) {
    if (!dataManager_) return false;
    BattleStageData* stage = dataManager_->getStageData();
    engine::RefArray* party = dataManager_->getUnits();
    // Both sides are summed up before the give-up branch changes any HP. The digits therefore
    // still show who was standing when the player gave up.
    SideSummary units = summarise(party);
    SideSummary enemies = summarise(dataManager_->getEnemiesOfStage());
    if (dataManager_->getGiveUpFlag()) {
        // Giving up loses the party's HP; who was standing stays as it was.
        for (engine::RefObject* o : engine::each(party)) static_cast<BattleCharacter*>(o)->setHP(0);
        units.hp = 0;
    }
    PostData* post = PostData::create();
    post->addValueWithKey(stage->getEncryptionKey(), "key");
    // Falls back to 0 when the clock is missing, as the next line does for the monitor. Both
    // values are sent as whole numbers, rounded.
    post->addValueWithKey(wholeText(atManager_ ? atManager_->getTotalProgressWait() : 0.0), "total_wait");
    post->addValueWithKey(wholeText(endMonitor_ ? endMonitor_->getElapsedTimeTotal() : 0.0f), "total_time");
    post->addValueWithKey(result, "result");
    post->addValueWithKey(stage->getHitCountMax(), "comb");
    post->addValueWithKey(0, "damage_comb");
    post->addValueWithKey(GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT), "continue_num");
    post->addEncodingValueWithKey(dataManager_->getTotalDamageOfStageAtSpecialBoss(), "damage");
    post->addEncodingValueWithKey(dataManager_->getRemainingHPOfSpecialBoss(), "rest_hp");
    post->addEncodingValueWithKey(integerText(units.hp), "my_hp_rest");
    post->addEncodingValueWithKey(integerText(enemies.hp), "vs_hp_rest");
    // Damage is counted where it was taken, so the two sides cross over: the party's damage dealt
    // is what the enemies took, and the reverse on the next line.
    post->addEncodingValueWithKey(integerText(enemies.damageTaken), "my_damage");
    post->addEncodingValueWithKey(integerText(units.damageTaken), "vs_damage");
    post->addEncodingValueWithKey(units.alives, "my_alives");
    post->addEncodingValueWithKey(enemies.alives, "vs_alives");
    bool stored = false;
    if (debugMode_) {
        // A test battle posts nothing: its body stays beside its saves.
        stored = engine::Plist::dictToFile(post->getPostDatas(), VQFileUtils::writablePathForAppDebug() + "post.plist",
                                           SecretKeys::kPrivateFileMode);
    } else {
        stored = post->savePostDatas();
    }
    // The body is owned here and released whether or not it was stored; the result alone tells the
    // caller if the write worked.
    delete post;
    return stored;
}

bool BattleSystem::debugMakePostData(int result) { return makePostData(result); }

void BattleSystem::gotoWeb() {
    // The layers go first, so that images only they used count as unused when the caches are
    // cleared. Frames are cleared before textures because a frame refers to its texture.
    if (layerManager_) layerManager_->removeLayers();
    engine::FontCache::shared().purge();
    engine::FrameCache::shared().removeUnusedFrames();
    engine::TextureCache::shared().removeUnusedTextures();
    Loading::show();
    SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
}

const char* BattleSystem::getPhaseString(int phase) {
    // Covers numbers outside the table as well as the phases that have no name in it.
    if (phase < 0 || phase >= PHASE_COUNT || !kPhaseNames[phase]) return "unknown";
    return kPhaseNames[phase];
}

const char* BattleSystem::getPlayModeString(int mode) {
    if (mode < 0 || mode > PLAY_MODE_COUNT) return "unknown";
    return kPlayModeNames[mode];
}
