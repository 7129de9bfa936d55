#pragma once

class BattleATIconViews;

// What the battle model and the action director ask of the active-time bar. The defaults
// answer as a bar without icons.
class BattleATViews {
public:
    virtual ~BattleATViews() = default;

    virtual void setupForBeforePlay() {}
    // Applies the wait-backs the finished command set.
    virtual void setupForAfterPlay() {}
    virtual void updateSetupStage(int waveIndex) { (void)waveIndex; }
    virtual void setupResurrection() {}
    // Null when the bar shows no icon for that character.
    virtual BattleATIconViews* getATIconByCharacterNumber(unsigned number) { (void)number; return nullptr; }
    // The character's icon plays that motion (a MotionID); nothing without an icon.
    virtual void playIconMotion(unsigned number, int motionId) { (void)number, (void)motionId; }
};
