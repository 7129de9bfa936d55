#pragma once

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class RefArray;
class RefDict;
}  // namespace engine
// The stage's character layer; the model hands it on and never looks inside.
class BattleCharacterLayer;

// What the battle model and the action director ask of the stage layer, through the layer
// manager. The defaults answer as a stage with nothing left to play.
class BattleStageViews {
public:
    virtual ~BattleStageViews() = default;

    // --- One step of a direction, by the play dictionary's entries (null: wrong kind)
    virtual void playCharacterMotions(engine::RefArray* motions) { (void)motions; }
    virtual void playDamageEffect(engine::RefArray* damages) { (void)damages; }
    virtual void playComboCountsEffect(engine::RefArray* combos) { (void)combos; }
    virtual void playDropEffect(engine::RefArray* drops) { (void)drops; }
    virtual void playEffects(engine::RefArray* effects) { (void)effects; }

    // --- Around an action and a wave
    virtual void setupForBeforeAction() {}
    virtual void setupForBeforePlay() {}
    virtual void setupForAfterPlay() {}
    virtual void setupForAfterAction() {}
    virtual void setupForEnemiesByStageNum(int waveIndex) { (void)waveIndex; }
    virtual void setupForBeforeResurrection() {}
    virtual void setupForAfterResurrection() {}
    // The wave's entry movie: seconds, or a dictionary {"actions": {name: seconds}}.
    virtual void moveStageStart(float seconds) { (void)seconds; }
    virtual void moveStageStartToUnit(float seconds) { (void)seconds; }
    virtual void moveStageStartToUnit(engine::RefDict* actions) { (void)actions; }

    // --- What the model waits for
    virtual void completedEnterStageByUnits() {}
    virtual void completedEnterStageByEnemies() {}
    virtual bool isFinishedPartyStatusEffects() { return true; }
    virtual bool isPlayingEnemyDead() { return false; }
    // The stage and every character layer run no engine actions.
    virtual bool isFinishRunAction() { return true; }

    // --- Character layers
    // The character layer of that number, when the stage has one, shows its new form.
    virtual void transformedCharacterLayer(unsigned number) { (void)number; }
    // The layer's HP display; 0 shows the model's HP.
    virtual void updateHPOfCharacterLayer(unsigned number, float hp) { (void)number, (void)hp; }
    // Null when the stage has no layer of that number.
    virtual BattleCharacterLayer* getCharacterLayerByNo(unsigned number) { (void)number; return nullptr; }
    // The layer most effects and damage figures play on; null without one.
    virtual engine::Node* getEffectBaseLayer() { return nullptr; }
    // The node (z-order 900) that holds every character layer's info layer; null without one.
    virtual engine::Node* getCharacterInfoLayer() { return nullptr; }
    // The stage layer itself: afterimages are added to it, effects read its anchor,
    // position and size. Null without one.
    virtual engine::Node* getStageNode() { return nullptr; }
    // The header strip (z-order 1000) whose counters the coins, mana and boxes fly to;
    // only its position is read. Null without one.
    virtual engine::Node* getHeaderLayer() { return nullptr; }
    // A collected coin, mana or box arrived at its counter (drop type 3, 4 or 5).
    virtual void playCollectedEffectByDropItemType(int type) { (void)type; }
    // The stage's width and the contents height above the stage's parent.
    virtual engine::Size getVisibleSizeForFitTop() { return engine::Size(640, 400); }
};
