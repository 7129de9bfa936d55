#pragma once

#include "engine/core/RefObject.h"

// The battle's active-time clock. Each frame of the running battle it turns the frame time
// (already scaled by the play speed) into active time at a fixed progress speed, and that
// into whole wait steps of 0.05, carrying the remainder to the next frame; the steps add
// up to the battle's total wait, which the result post sends. The characters count their
// own gauges with the same step arithmetic. The progress mode only mirrors the play
// controls for the views: it never changes the arithmetic. Owned by the battle system.
class ATManager : public engine::RefObject {
public:
    enum ATMode { AT_MODE_PLAY = 1, AT_MODE_FAST = 2, AT_MODE_SLOW = 3, AT_MODE_STOP = 4 };

    // The agility the clock's own step comes from (step 0.05).
    static const float AGILITY_SYSTEM;

    static ATManager* create();
    virtual bool init();
    // Mode play, totals and carry 0.
    void setupForStart();

    // --- Per frame of the running battle
    void updateAT(float dt);
    // The two halves of updateAT: the speed, then the steps and the total.
    void updateProgressSpeed();
    void updateTotalProgressWait();

    // --- Queries
    // dt x progress speed of the last update.
    float getElapsedAT() const { return elapsedAT_; }
    float getProgressSpeed() const { return progressSpeed_; }
    // Whole steps of the last update.
    float getCurrentProgressWait() const { return currentProgressWait_; }
    double getTotalProgressWait() const { return totalProgressWait_; }
    float getCarryOverAT() const { return carryOverAT_; }
    int getProgressMode() const { return progressMode_; }
    bool isStop() const { return progressMode_ == AT_MODE_STOP; }

    // A negative total is stored as 0, an infinite one as -999 (a resumed save's marker).
    void setTotalProgressWait(double wait);

    // --- Modes
    void play() { progressMode_ = AT_MODE_PLAY; }
    void playOnFast() { progressMode_ = AT_MODE_FAST; }
    void playOnSlow() { progressMode_ = AT_MODE_SLOW; }
    void stop() { progressMode_ = AT_MODE_STOP; }
    void setProgressMode(int mode) { progressMode_ = mode; }
    // Stops the clock for an action and brings the mode back after it.
    void inAction();
    void finishAction() { progressMode_ = savedMode_; }

    // --- Step arithmetic shared with the characters
    // Battle seconds one wait step takes: |150 - agility| x 0.0005, with 0.1 for 0.
    static float calculateATProgressSpeed(float agility);
    // Whole steps in time (a float holding a whole number); 0 when time is 0 or less.
    static float calculateProgressWait(float time, float step);
    // The horizontal place of a wait on the active-time bar: 590 at 100 or less, 120 at
    // 200, 0 at 1000.
    static float convertToPositionOnATBar(float wait);

private:
    float elapsedAT_ = 0.0f;
    int progressMode_ = AT_MODE_PLAY;
    int savedMode_ = AT_MODE_PLAY;
    float progressSpeed_ = 2.0f;
    float currentProgressWait_ = 0.0f;
    double totalProgressWait_ = 0.0;
    float carryOverAT_ = 0.0f;
};
