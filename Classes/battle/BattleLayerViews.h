#pragma once

#include <string>

namespace engine {
class RefArray;
class RefObject;
}  // namespace engine

// What the battle model asks of the battle views (root layer, stage layer, active-time
// bar, party status and stage-info layers), gathered behind the layer manager. The battle
// root layer registers its implementation with the layer manager; without one the
// manager answers as views that have nothing left to play.
class BattleLayerViews {
public:
    virtual ~BattleLayerViews() = default;

    // --- Root layer
    // Releases the battle's sub-layers before leaving for the web hub.
    virtual void removeLayers() = 0;

    // --- Stage layer and its character layers
    // One entry of a play dictionary other than "Transform" (motions, damage figures,
    // combo, drops, effects).
    virtual void playDirectionEntry(const std::string& key, engine::RefObject* value) = 0;
    virtual void completedEnterStageByUnits() = 0;
    virtual void completedEnterStageByEnemies() = 0;
    virtual bool isFinishedPartyStatusEffects() = 0;
    virtual bool isPlayingEnemyDead() = 0;
    // The stage and every character layer run no engine actions.
    virtual bool isFinishRunAction() = 0;
    // The character layer of that number, when the stage has one, shows its new form.
    virtual void transformedCharacterLayer(unsigned number) = 0;
    virtual void setupForBeforeAction() = 0;
    virtual void setupForBeforePlay() = 0;
    // After each command: the active-time bar lands every bound character's wait-back
    // (`BattleCharacter::applyWaitBack`) and shows its icon at the new wait.
    virtual void setupForAfterPlay() = 0;
    virtual void setupForAfterAction() = 0;

    // --- Party status and stage info
    virtual bool isFinishedEnterBattleStatusLayers() = 0;
    virtual void updateUnitStatusLayer(unsigned number) = 0;
    // The unit's command panel pushes its selected button into the unit (before it acts).
    virtual void updateSelectedCommandOfCharacter(unsigned) {}
    // The panels of the party units named by the results, then the executor's.
    virtual void applyFinishActionResultsOnLayer(engine::RefArray* results, unsigned executor) = 0;
    // The character layer's and the status panel's HP; 0 shows the model's HP.
    virtual void updateHPLayersOfCharacter(unsigned number, int change) = 0;
    virtual bool isPlayingStageInfoCCB() = 0;
    virtual void receiveMotionFinishFromResurrection() = 0;
};
