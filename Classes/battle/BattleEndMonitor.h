#pragma once

#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"

class BattleCharacter;
class TimeCounter;

// Watches the three limits that end a wave before either side is beaten (the special
// boss's turns, the wave's wait in active-time steps, the time in seconds; 600 s in player
// versus player when the wave sets none) and counts the battle time the result post
// sends. The battle system ticks it every frame, feeds it in the battle-run phase and asks
// it there whether to end the battle. Owned by the battle system.
class BattleEndMonitor : public engine::RefObject {
public:
    static constexpr float PVP_TIME_LIMIT = 600.0f;

    static BattleEndMonitor* create();
    virtual bool init();

    // --- Per frame, every phase: the time counter and the total, while enabled.
    void update(float dt) override;
    void startUpdate() { updateEnabled_ = true; }
    void stopUpdate() { updateEnabled_ = false; }
    bool getUpdateEnabled() const { return updateEnabled_; }
    void setUpdateEnabled(bool enabled) { updateEnabled_ = enabled; }

    // --- Set-up when a wave starts
    void setupStageStart();
    // The index of the wave whose limits the monitor holds; -1 before the first wave starts.
    // Between a won wave and the next wave's start it still names the won wave.
    int getMonitoredWaveIndex() const { return monitoredWaveIndex_; }
    void setupForPvP();
    // A null character leaves the turn monitor as it is.
    void startMonitorOfTurn(BattleCharacter* character, int limit);
    // The saved wait when 0 or more, else the limit.
    void startMonitorOfWait(float speed, float limit, float saved);
    // The saved time, or the limit when the saved time is unset or above it.
    void startMonitorOfTimer(float limit, float saved);
    // No limit, no monitored character, count 0.
    void clearMonitorOfTurn();

    // --- Feed and end check of the battle-run phase
    void updateAT(float dt);
    // The clock's whole wait steps of its last update.
    float calcurateElapsedWait() const;
    // Requests 45 (turn), 46 (wait) or 47 (time), first match; true when it did.
    bool endBattleToForce();

    // --- Queries
    int getLimitTurn() const { return limitTurn_; }
    int getCurrentTurn() const { return currentTurn_; }
    void updateCurrentTurn(int turn) { currentTurn_ = turn; }
    void resetTurn() { currentTurn_ = 0; }
    float getLimitWait() const { return limitWait_; }
    float getCurrentWait() const { return currentWait_; }
    void updateCurrentWait(float wait) { currentWait_ = wait; }
    void resetWait() { currentWait_ = limitWait_; }
    float getUpdateSpeedOfWait() const { return updateSpeedOfWait_; }
    float getCarryOverAT() const { return carryOverAT_; }
    void setCarryOverAT(float carry) { carryOverAT_ = carry; }
    int getMonitoringCharacterNumber() const { return monitoringCharacterNumber_; }
    TimeCounter* getTimeCounter() const { return timeCounter_.get(); }
    float getElapsedTimeTotal() const { return elapsedTimeTotal_; }
    // A resumed battle's saved total.
    void setElapsedTimeTotal(float seconds) { elapsedTimeTotal_ = seconds; }

    bool isReachedTurn() const { return limitTurn_ > 0 && currentTurn_ >= limitTurn_; }
    bool isLimitWaitEnable() const { return limitWait_ > 0.0f; }
    bool isFinishedWait() const;
    bool isLimitTimeEnable() const;
    bool isFinishedTime() const;
    // 0 to 100; 0 without a wait limit or once it has run out.
    float getParcentageOfRemainingWait() const;
    // The HUD's countdown: the percentage in tenths, rounded up (1 to 10), 0 at 0.
    int getCountOfRemainingWait() const;
    // The counter's seconds rounded up; TIME_INVALID without a counter.
    float getRemainingTimeInSeconds() const;

private:
    void initTimeCounter();
    BattleCharacter* monitoredCharacter() const;

    int limitTurn_ = 0;
    int currentTurn_ = 0;
    float limitWait_ = 0.0f;
    float currentWait_ = 0.0f;
    float updateSpeedOfWait_ = 0.0f;
    float carryOverAT_ = 0.0f;
    int monitoringCharacterNumber_ = -1;
    engine::RefPtr<TimeCounter> timeCounter_;
    bool updateEnabled_ = false;
    float elapsedTimeTotal_ = 0.0f;
    int monitoredWaveIndex_ = -1;
};
