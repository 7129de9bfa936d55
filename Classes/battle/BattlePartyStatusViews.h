#pragma once

class BattleActionResultData;

// What the battle model and the action director ask of the party status layer (the unit
// panels). The defaults answer as a layer without panels.
class BattlePartyStatusViews {
public:
    virtual ~BattlePartyStatusViews() = default;

    virtual void setupForBeforeAction() {}
    virtual void updateSetupStage(int waveIndex) { (void)waveIndex; }
    virtual void setupForResurrection() {}
    virtual bool isFinishedEnterBattleStatusLayers() { return true; }
    // That unit's panel refreshes (after one result, when given).
    virtual void updateUnitStatusLayer(unsigned number) { (void)number; }
    virtual void updateUnitStatusLayer(unsigned number, BattleActionResultData* result) { (void)number, (void)result; }
    // The unit panel's HP update; the panel has no HP display of its own.
    virtual void updateHPLayers(unsigned number, int hp) { (void)number, (void)hp; }
    // The panel's command buttons back to their unselected state.
    virtual void resetCommandOfUnitStatusLayer(unsigned number) { (void)number; }
    // The unit's panel pushes its selected button into the unit (before it acts).
    virtual void updateSelectedCommandOfCharacter(unsigned number) { (void)number; }
};
