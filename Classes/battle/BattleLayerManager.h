#pragma once

#include <string>
#include <vector>

#include "engine/core/RefObject.h"

namespace engine {
class RefArray;
class RefDict;
}  // namespace engine
class BattleLayerViews;

// The model's handle on the battle views. It keeps the keys of the directions now playing
// (a view that the battle waits for adds its key when it starts and reports it when it
// ends; duplicates allowed) and passes every other request on to the views the battle root
// layer registered. Without registered views nothing plays and nothing is waited for.
// Owned by the battle system; main thread.
class BattleLayerManager : public engine::RefObject {
public:
    static BattleLayerManager* create();
    virtual bool init() { return true; }

    // --- Views
    // Not owned; the root layer registers itself and clears the registration on exit.
    void setViews(BattleLayerViews* views) { views_ = views; }
    BattleLayerViews* getViews() const { return views_; }

    // --- Playing keys
    void addPlayingDirectionKey(const std::string& key);
    // Removes the first equal key; an unknown key changes nothing. Sender and kind
    // ("finish", "damage") are not looked at.
    void receiveDirectionFinishFromLayer(engine::RefObject* sender, const std::string& key, const std::string& kind);
    bool isPlayingDirections() const { return !playingKeys_.empty(); }
    const std::vector<std::string>& getPlayingDirectionKeys() const { return playingKeys_; }

    // --- Directions
    // Empties the keys, then hands each entry on in the dictionary's order; "Transform"
    // goes to the data store, "serif_character" and "cutin_character" are ignored.
    void playDirectionsOnLayer(engine::RefDict* playData);
    void setupForBeforeAction();
    // Also empties the keys.
    void setupForBeforePlay();
    void setupForAfterPlay();
    void setupForAfterAction();

    // --- What the model waits for and refreshes
    void completedEnterStageByUnits();
    void completedEnterStageByEnemies();
    bool isFinishedEnterBattleStatusLayers() const;
    bool isFinishedPartyStatusEffects() const;
    bool isPlayingStageInfoCCB() const;
    bool isPlayingEnemyDead() const;
    bool isFinishRunAction() const;
    void transformedCharacterLayer(unsigned number);
    void updateUnitStatusLayer(unsigned number);
    void updateSelectedCommandOfCharacter(unsigned number);
    void applyFinishActionResultsOnLayer(engine::RefArray* results, unsigned executor);
    void updateHPLayersOfCharacter(unsigned number, int change);
    void receiveMotionFinishFromResurrection();
    void removeLayers();

private:
    std::vector<std::string> playingKeys_;
    BattleLayerViews* views_ = nullptr;
};
