#pragma once

#include "battle/BattleStageViews.h"
#include "battle_view/BattleBGLayer.h"
#include "battle_view/BattleComboLayer.h"
#include "battle_view/BattleEffectBaseLayer.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/node/Layer.h"

// The battle field: background, the six unit and five enemy character layers, combo counter
// and effect base. Character layers are made once and only set up with new characters.
class BattleStageLayer : public engine::Layer, public BattleStageViews {
public:
    static constexpr int kUnitSlots = 6;
    static constexpr int kEnemySlots = 5;
    static constexpr unsigned kDummyEnemyOfLaterWaves = 11;

    static BattleStageLayer* create() { return engine::createWith<BattleStageLayer>(); }
    ~BattleStageLayer() override;
    bool init() override;
    void update(float dt) override;

    // --- Virtual getters
    engine::Node* getEffectBaseLayer() override;
    engine::Node* getCharacterInfoLayer() override { return infoLayer_.get(); }
    virtual engine::RefArray* getBenchWarmers() { return benchWarmers_.get(); }
    engine::Node* getHeaderLayer() override { return nullptr; }
    virtual BattleBGLayer* getBGLayer() { return bgLayer_.get(); }

    engine::RefArray* getCharacterLayers() const { return characterLayers_.get(); }
    engine::RefArray* getUnitLayers() const { return unitLayers_.get(); }
    engine::RefArray* getEnemyLayers() const { return enemyLayers_.get(); }
    BattleComboLayer* getComboLayer() const { return comboLayer_.get(); }
    BattleCharacterLayer* getCharacterLayerByNo(unsigned number) override;
    engine::Node* getStageNode() override { return this; }
    engine::Size getVisibleSizeForFitTop() override;

    // --- Creation and set-up
    void initSubLayers();
    void setupForBattleStart();
    void setupBackGround(int id);
    void setupUnitFormation();
    void setupEnemyFormationByStageNum(int stage);

    // --- Direction playback
    void playCharacterMotions(engine::RefArray* motions) override;
    void playDamageEffect(engine::RefArray* damages) override;
    void playComboCountsEffect(engine::RefArray* combos) override;
    void playDropEffect(engine::RefArray* drops) override;
    void playEffects(engine::RefArray* effects) override;

    // --- Sides and phases
    void enterStageByUnits(float seconds);
    void enterStageByEnemies(float seconds);
    void enterStageByUnits() { enterStageByUnits(1.0f); }
    void enterStageByEnemies() { enterStageByEnemies(1.0f); }
    void completedEnterStageByUnits() override;
    void completedEnterStageByEnemies() override;
    void moveStageStart(float seconds) override;
    void moveStageStartToUnit(float seconds) override;
    void playIdlingUnits() { playIdlingUnits(nullptr, false); }
    void playIdlingEnemies() { playIdlingEnemies(nullptr, false); }
    void playIdlingUnits(engine::RefDict* data, bool force);
    void playIdlingEnemies(engine::RefDict* data, bool force);
    void setCharacterInfoDisplayForUnits(bool shown);
    void setCharacterInfoDisplayForEnemies(bool shown);
    void setupForBattleStartInit(int stage);
    void setupForBeforeAction() override;
    void setupForAfterAction() override;
    void setupForBeforePlay() override;
    void setupForAfterPlay() override { resetDirectionSettings(); }
    void resetDirectionSettings();
    void setupForInActionInit() {}
    void playDeadMotions();
    engine::RefArray* getPlayingEnemyDead();
    engine::RefArray* getPlayedEnemyDead();
    bool isPlayingEnemyDead() override;
    bool isFinishRunAction() override;
    void updateForDropItems();
    void collectDropItems(bool countUp);
    bool isFinishDropItems();
    void setupForStageWin();
    void setupForClear();
    void setupForNextStage();
    // Every living unit idles again under the after-battle effect.
    void setupForBattleAfterEffect();
    // The stage's party-status bonus; true when an effect started. No bonus overlay here yet.
    virtual bool playPartyStatusEffects() { return false; }
    // No bench icon runs its leaving action (tag 101); the stage has no bench icons yet.
    virtual bool isFinishedDropoutStageOfBenchWarmers() { return true; }
    // The header's stop button loses its highlight; the stage has no header yet.
    virtual void pauseCancel() {}
    void setupForEnemiesByStageNum(int waveIndex) override;
    void setupForAfterResurrection() override;
    void changeBattleUnit();
    void changeBattleUnitForAfter();
    void updateComboLayre(float dt);

    // --- Model asks
    void transformedCharacterLayer(unsigned number) override;
    void updateHPOfCharacterLayer(unsigned number, float hp) override;

private:
    void enterStageOfCharacters(engine::RefArray* layers, float seconds);
    void placeSide(engine::RefArray* layers, bool units);
    void playIdlingSide(engine::RefArray* layers, engine::RefDict* data, bool force);

    engine::RefPtr<BattleBGLayer> bgLayer_;
    engine::RefPtr<BattleComboLayer> comboLayer_;
    engine::RefPtr<engine::Layer> infoLayer_;
    engine::RefPtr<engine::RefArray> characterLayers_;
    engine::RefPtr<engine::RefArray> unitLayers_;
    engine::RefPtr<engine::RefArray> enemyLayers_;
    engine::RefPtr<engine::RefArray> benchWarmers_;
    engine::RefPtr<BattleEffectBaseLayer> effectBase_;
};
