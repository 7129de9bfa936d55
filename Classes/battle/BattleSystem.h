#pragma once

#include <string>

#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"

class ATManager;
class BattleActionDirectorInterface;
class BattleDataManager;
class BattleEndMonitor;
class BattleLayerManager;
class BattleLogics;

// The controller of one battle: a singleton that owns the six battle managers, keeps the
// phase and the play mode, runs one model step per frame, pauses and plays at the play
// speeds, queues battle sounds, quick-saves when the application goes to the background
// and writes the result body the web hub posts. Every battle class reaches the others
// through sharedSystem(). Phase and play-mode requests take effect at the start of the
// next frame step; the last request of a frame wins. Main thread.
class BattleSystem : public engine::RefObject {
public:
    enum Phase {
        PHASE_INVALID = 0,
        PHASE_BATTLE_INIT = 1,
        PHASE_BATTLE_INIT_START = 2,
        PHASE_BATTLE_INIT_RUN = 3,
        PHASE_BATTLE_INIT_FINISH = 4,
        PHASE_SETUP_STAGE = 5,
        PHASE_ENTER_STAGE_UNITS_INIT = 6,
        PHASE_ENTER_STAGE_UNITS_RUN = 7,
        PHASE_FIRST_CHANGE_UNIT_INIT = 8,
        PHASE_FIRST_CHANGE_UNIT_RUN = 9,
        PHASE_PARTY_STATUS_INIT = 10,
        PHASE_PARTY_STATUS_RUN = 11,
        PHASE_STAGE_INFO_INIT = 12,
        PHASE_STAGE_INFO_RUN = 13,
        PHASE_STAGE_INFO_FINISH = 14,
        PHASE_ENTER_STAGE_ENEMIES_INIT = 15,
        PHASE_ENTER_STAGE_ENEMIES_RUN = 16,
        PHASE_TALK_INIT = 17,
        PHASE_TALK_RUN = 18,
        PHASE_BATTLE_START_INIT = 19,
        PHASE_BATTLE_RUN = 20,
        PHASE_BATTLE_IN_ACTION_INIT = 21,
        PHASE_BATTLE_IN_ACTION_RUN = 22,
        PHASE_BATTLE_FINISH_ACTION = 23,
        PHASE_FORCE_ACTION_INIT = 24,
        PHASE_FORCE_ACTION_FINISH = 25,
        PHASE_BATTLE_PAUSE_INIT = 26,
        PHASE_BATTLE_PAUSE_RUN = 27,
        PHASE_BATTLE_PAUSE_CANCEL = 28,
        PHASE_TUTO_BATTLE_PAUSE_INIT = 29,
        PHASE_TUTO_BATTLE_PAUSE_RUN = 30,
        PHASE_TUTO_BATTLE_PAUSE_CANCEL = 31,
        PHASE_BATTLE_RECOVER_DROP_COLLECT_INIT = 32,
        PHASE_BATTLE_RECOVER_DROP_COLLECT_RUN = 33,
        PHASE_BATTLE_RECOVER_DROP_COLLECT_FINISH = 34,
        PHASE_END_TALK_INIT = 35,
        PHASE_END_TALK_RUN = 36,
        PHASE_BATTLE_DEAD_INIT = 37,
        PHASE_BATTLE_DEAD_RUN = 38,
        PHASE_BATTLE_DROP_COLLECT_INIT = 39,
        PHASE_BATTLE_DROP_COLLECT_RUN = 40,
        PHASE_BATTLE_CHANGE_UNIT_INIT = 41,
        PHASE_BATTLE_CHANGE_UNIT_RUN = 42,
        PHASE_BATTLE_END_INIT = 43,
        PHASE_BATTLE_END = 44,
        PHASE_BATTLE_END_BY_TURN = 45,
        PHASE_BATTLE_END_BY_WAIT = 46,
        PHASE_BATTLE_END_BY_TIME = 47,
        PHASE_FORCE_BATTLE_END_INIT = 48,
        PHASE_FORCE_BATTLE_END = 49,
        PHASE_STAGE_WIN_INIT = 50,
        PHASE_STAGE_WIN_RUN = 51,
        PHASE_NEXT_STAGE = 52,
        PHASE_CLEAR_INIT = 53,
        PHASE_CLEAR = 54,
        PHASE_CONTINUE_INIT = 55,
        PHASE_CONTINUE = 56,
        PHASE_GAME_OVER_INIT = 57,
        PHASE_GAME_OVER = 58,
        PHASE_DRAW_INIT = 59,
        PHASE_DRAW = 60,
        PHASE_RESURRECTION_INIT = 61,
        PHASE_RESURRECTION = 62,
        PHASE_BATTLE_AFTER_EFFECT_INIT = 63,
        PHASE_BATTLE_AFTER_EFFECT_RUN = 64,
        PHASE_END = 65,
        PHASE_GOTO_TITLE = 66,
        PHASE_GOTO_WEB = 67,
        PHASE_PVP_UNITS_STATUS_INIT = 68,
        PHASE_PVP_UNITS_STATUS_RUN = 69,
        PHASE_PVP_STAGE_INFO_INIT = 70,
        PHASE_PVP_STAGE_INFO_RUN = 71,
        PHASE_PVP_STAGE_INFO_FINISH = 72,
        PHASE_COUNT = 73,
    };
    enum PlayMode {
        PLAY_MODE_INVALID = 0,
        PLAY_MODE_NORMAL = 1,
        PLAY_MODE_FAST = 2,
        PLAY_MODE_SLOW = 3,
        PLAY_MODE_STOP = 4,
        PLAY_MODE_COUNT = 5,
    };
    // Result codes of the result post.
    static constexpr int RESULT_CLEAR = 1;
    static constexpr int RESULT_DRAW = 2;
    static constexpr int RESULT_GAME_OVER = 9;

    // --- Life cycle
    // The singleton, created and initialised on first use.
    static BattleSystem* sharedSystem();
    // The singleton when there is one, else null: for views, clean-ups and destructors,
    // so that a late report never creates a battle.
    static BattleSystem* existingSystem();
    // Frees the singleton and its managers; nothing when there is none. The next
    // sharedSystem() builds a fresh one.
    static void Destroy();
    // Each new singleton gets the next number (from 1); 0 while there is none.
    static unsigned currentGeneration();
    unsigned getGeneration() const { return generation_; }
    // The battle scene's exit: destroys the system only when it is still the one that
    // scene created, and puts the scheduler's time scale back to 1.0.
    static void finishBattleScene(unsigned generation);

    virtual bool init();
    // Fresh managers and flags, engine picture caches emptied (the battle scene's start).
    void initSystem();
    void changeManagerToNormal();
    void changeManagerToTuto();
    // Debug mode on; only the data store is replaced.
    void changeManagerToDebug();

    BattleDataManager* getDataManager() const { return dataManager_.get(); }
    BattleLayerManager* getLayerManager() const { return layerManager_.get(); }
    ATManager* getATManager() const { return atManager_.get(); }
    BattleLogics* getLogics() const { return logics_.get(); }
    BattleActionDirectorInterface* getActionDirector() const { return actionDirector_.get(); }
    BattleEndMonitor* getEndMonitor() const { return endMonitor_.get(); }
    bool getInBattleFlag() const { return inBattle_; }
    void setInBattleFlag(bool flag) { inBattle_ = flag; }
    bool getForceBattleEndFlag() const { return forceBattleEnd_; }
    void setForceBattleEndFlag(bool flag) { forceBattleEnd_ = flag; }
    bool getDebugMode() const { return debugMode_; }
    void setDebugMode(bool flag) { debugMode_ = flag; }

    // --- Phase and play mode
    int getPhase() const { return phase_; }
    int getRequestedPhase() const { return requestedPhase_; }
    int getReturnPhase() const { return returnPhase_; }
    int getPlayMode() const { return playMode_; }
    int getRequestedPlayMode() const { return requestedPlayMode_; }
    // Every request is accepted. Outside a pause, and for 26 and 29, the phase in force
    // (or the one already pending) becomes the phase the pause-cancel phases go back to.
    void changePhase(int phase);
    // Phases 26 to 31.
    bool isPause() const;
    // The rules' judgement: either side has lost the running wave.
    bool isBattleEnd();
    void changePlayMode(int mode) { requestedPlayMode_ = mode; }
    // Modes 1 to 4: 1.2, 1.8, 0.6, 0.0, tripled with "def_high_speed"; 0.0 otherwise.
    static float getPlaySpeed(int mode);
    void playOnNormal();
    // Toggles: from fast (slow) back to normal, answering false.
    bool playOnFast();
    bool playOnSlow();
    // Only in phase 20 or 22 with no change pending: stop, time scale 0, phase 26.
    bool pause();
    // Normal speed, then phase 28.
    void play();
    // Stop and phase 29; the time scale stays.
    void tutoPause();
    void setChangePhaseDelay(float seconds) { changePhaseDelay_ = seconds; }
    // True while the delay still runs.
    bool waitChangePhaseDelay(float dt);

    // One model step; answers the phase in force afterwards.
    int updateSystem(float dt);
    void updatePhase();
    void updatePlayMode();

    // --- Sounds, through the timed sound queue
    void soundEffectPlayWithDelayAndMappingNo(float delay, int number);
    void soundEffectPlayWithDelayAndMappingNo(float delay, int number, float duration);
    void soundEffectPlayWithDelayAndFilepath(float delay, const std::string& path);
    void soundBgmPlayWithDelayAndMappingNo(float delay, int number);
    void soundBgmPlayWithDelayAndFilepath(float delay, const std::string& path);
    void soundEffectStopLoop();
    void stopEffectSound();
    void stopBgmSound();
    void stopSound();

    // --- Battle kind
    bool isPVP() const;
    bool isSystemPVP() const;

    // --- Suspend and result
    // The quick save, during a normal battle that has a complete full save. During an action
    // (its results may have landed while its executor is still ready) nothing is written:
    // the last quick save made between actions stays, so a resume neither loses nor
    // repeats the action.
    void saveForSuspend();
    // Writes the result body to "post.plist": 1 clear, 2 draw, 9 game over. False when the
    // body could not be stored.
    bool makePostData(int result);
    bool debugMakePostData(int result);
    // The "def_battle_skip" road of the battle-start set-up: the battle ends at once as a
    // clear and the web hub is requested. When the body cannot be stored, the clear phase
    // takes over and retries it.
    void skipBattleAsClear();
    // Frames on which a terminal phase tries to store the result before it gives up and
    // leaves for the title with the battle still resumable.
    static constexpr int RESULT_WRITE_ATTEMPTS = 5;
    // Removes the battle's layers, purges caches, shows the progress indicator and
    // replaces the scene by the web hub.
    void gotoWeb();

    static const char* getPhaseString(int phase);
    static const char* getPlayModeString(int mode);

private:
    class Services;

    BattleSystem();
    ~BattleSystem() override;
    void releaseManagers();
    void runPhaseHandler(float dt);
    // Result body first; only once it is stored: stage ended, full save, quick save deleted,
    // out of battle. False while the body is not stored (the phase tries again next frame;
    // after RESULT_WRITE_ATTEMPTS failures it requests the title).
    bool finishBattleWithResult(int result, bool debugRoad = false);
    // An action is being played (also under a pause taken during one).
    bool isInAction() const;
    bool isTutorial() const;
    void setTimeScale(float scale);

    // The model handler of each phase, named after it; each takes the frame delta.
    void updateBattleInit(float dt);
    void updateBattleInitStart(float dt);
    void updateBattleInitRun(float dt);
    void updateBattleInitFinish(float dt);
    void updateSetupStage(float dt);
    void updateEnterStageUnitsInit(float dt);
    void updateEnterStageUnitsRun(float dt);
    void updateFirstChangeUnitInit(float dt);
    void updateFirstChangeUnitRun(float dt);
    void updatePartyStatusInit(float dt);
    void updatePartyStatusRun(float dt);
    void updateStageInfoInit(float dt);
    void updateStageInfoRun(float dt);
    void updateStageInfoFinish(float dt);
    void updateEnterStageEnemiesInit(float dt);
    void updateEnterStageEnemiesRun(float dt);
    void requestTalkRun(float dt);
    void updateBattleStartInit(float dt);
    void updateBattleRun(float dt);
    void updateBattleInActionInit(float dt);
    void updateBattleInActionRun(float dt);
    void updateBattleFinishAction(float dt);
    void updateForceActionInit(float dt);
    void updateForceActionFinish(float dt);
    void updateBattlePauseInit(float dt);
    void updateBattlePauseRun(float dt);
    void updateBattlePauseCancel(float dt);
    void updateTutoBattlePauseInit(float dt);
    void updateTutoBattlePauseRun(float dt);
    void updateTutoBattlePauseCancel(float dt);
    void updateBattleRecoverDropCollectInit(float dt);
    void updateBattleRecoverDropCollectRun(float dt);
    void updateBattleRecoverDropCollectFinish(float dt);
    void requestEndTalkRun(float dt);
    void updateBattleDeadInit(float dt);
    void updateBattleDropCollectInit(float dt);
    void updateBattleDropCollectRun(float dt);
    void updateBattleChangeUnitInit(float dt);
    void updateBattleEndInit(float dt);
    void updateBattleEnd(float dt);
    void updateBattleEndByTurn(float dt);
    void updateBattleEndByWait(float dt);
    void updateBattleEndByTime(float dt);
    void updateForceBattleEndInit(float dt);
    void updateForceBattleEnd(float dt);
    void updateStageWinInit(float dt);
    void updateNextStage(float dt);
    void updateClearInit(float dt);
    void updateContinueInit(float dt);
    void updateGameOverInit(float dt);
    void updateDrawInit(float dt);
    void updateDraw(float dt);
    void updateResurrectionInit(float dt);
    void updateBattleAfterEffectInit(float dt);
    // Once, however many frames the phase stays in force.
    void updateGotoTitle(float dt);
    void updateGotoWeb(float dt);
    void updatePVPUnitsStatusInit(float dt);
    void updatePVPUnitsStatusRun(float dt);
    void updatePVPStageInfoInit(float dt);
    void updatePVPStageInfoRun(float dt);
    void updatePVPStageInfoFinish(float dt);

    engine::RefPtr<BattleDataManager> dataManager_;
    engine::RefPtr<BattleLayerManager> layerManager_;
    engine::RefPtr<ATManager> atManager_;
    engine::RefPtr<BattleLogics> logics_;
    engine::RefPtr<BattleActionDirectorInterface> actionDirector_;
    engine::RefPtr<BattleEndMonitor> endMonitor_;
    int phase_ = PHASE_INVALID;
    int requestedPhase_ = PHASE_INVALID;
    int returnPhase_ = PHASE_INVALID;
    int playMode_ = PLAY_MODE_INVALID;
    int requestedPlayMode_ = PLAY_MODE_INVALID;
    float changePhaseDelay_ = 0.0f;
    bool inBattle_ = false;
    bool forceBattleEnd_ = false;
    bool debugMode_ = false;
    // Phases 66 and 67 switch the scene once, however many frames they stay in force.
    bool leftBattle_ = false;
    int resultWriteFailures_ = 0;
    unsigned generation_ = 0;
    Services* services_ = nullptr;
};
