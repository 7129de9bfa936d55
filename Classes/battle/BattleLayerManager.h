#pragma once

#include <string>
#include <vector>

#include "engine/core/RefObject.h"

namespace engine {
class Node;
class RefArray;
class RefDict;
}  // namespace engine
class BattleActionResultData;
class BattleATViews;
class BattleLayerViews;
class BattlePartyStatusViews;
class BattleStageInfoViews;
class BattleStageViews;

// The model's handle on the battle views. It keeps the keys of the directions now playing
// (a view that the battle waits for adds its key when it starts and reports it when it
// ends; duplicates allowed) and passes every other request on to the layers of the root
// layer that registered itself. A missing root layer or sub-layer plays nothing and is
// waited for by nobody. Owned by the battle system; main thread.
class BattleLayerManager : public engine::RefObject {
public:
    static BattleLayerManager* create();
    ~BattleLayerManager() override;
    virtual bool init() { return true; }

    // --- Layers
    // Not owned; the root layer registers itself and clears the registration on exit.
    void setBattleLayer(BattleLayerViews* root) { root_ = root; }
    virtual BattleLayerViews* getBattleLayer() const { return root_; }
    BattleStageViews* getStageLayer() const;
    BattleATViews* getATLayer() const;
    BattlePartyStatusViews* getPartyStatusLayer() const;
    BattleStageInfoViews* getStageInfoLayer() const;

    // --- Playing keys
    // The sender is the view that will report the key (null for one that reports without
    // itself, as a character layer's "Damage").
    void addPlayingDirectionKey(const std::string& key, engine::RefObject* sender = nullptr);
    // Removes the sender's own entry. A sender whose entry an emptying swept away removes
    // nothing (the swept entry waits aside for its report); a null sender, or one that never
    // registered the key, removes the first equal entry. An unknown key changes nothing.
    void receiveDirectionFinishFromLayer(engine::RefObject* sender, const std::string& key, const std::string& kind);
    // The first equal entry, whoever registered it.
    void removeFinishedDirectionKey(const std::string& key);
    void resetPlayingDirectionKeys();
    bool isPlayingDirections() const;
    std::vector<std::string> getPlayingDirectionKeys() const;

    // --- Directions
    // Empties the keys, then hands each entry on in the dictionary's order: motions,
    // damage figures, combo, drops and effects to the stage, "Transform" to the data store.
    virtual void playDirectionsOnLayer(engine::RefDict* playData);
    void setupForBeforeAction();
    // Also empties the keys.
    void setupForBeforePlay();
    void setupForAfterPlay();
    virtual void setupForAfterAction();
    void setupForEnemiesByStageNum(int waveIndex);
    virtual void setupForBeforeResurrection();
    // Only while the battle is in its resurrection phase.
    void receiveMotionFinishFromResurrection();
    void setupForAfterResurrection();

    // --- HUD
    void updateHPLayersOfCharacter(unsigned number, int hp);
    // False for a number that is not a party unit's.
    bool updateUnitStatusLayer(unsigned number);
    virtual void applyFinishActionResultsOnLayer(engine::RefArray* results, unsigned executor);
    void updateCharacterLayers(BattleActionResultData* result);
    void resetCommandOfUnitStatusLayer(unsigned number);
    void updateSelectedCommandOfCharacter(unsigned number);
    void transformedCharacterLayer(unsigned number);

    // --- What the model waits for
    void completedEnterStageByUnits();
    void completedEnterStageByEnemies();
    bool isFinishedEnterBattleStatusLayers() const;
    bool isFinishedPartyStatusEffects() const;
    bool isPlayingStageInfoCCB() const;
    bool isPlayingEnemyDead() const;
    bool isFinishRunAction() const;

    // --- Stage-information movies
    void startMovieOfStageInfo();
    void startMovieOfPVPStageInfo();
    void tutoStartMovieOfStageInfo();
    void tutoStartMovieOfStageInfoToAfter();

    // --- The stage's effect base layer (nothing without one)
    void addChildToEffectBaseLayer(engine::Node* node);
    engine::Node* getChildFromEffectBaseLayer(int tag) const;
    void removeChildToEffectBaseLayer(int tag);

    void removeLayers();

private:
    struct Entry {
        std::string key;
        const void* sender;  // compared, never followed
        double since;        // stand-in clock when added
        mutable bool reported;
    };
    void sweepKeys();

    std::vector<Entry> playing_;
    std::vector<Entry> swept_;
    BattleLayerViews* root_ = nullptr;
};
