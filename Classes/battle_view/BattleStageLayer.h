#pragma once

#include "battle/BattleStageViews.h"
#include "battle_view/BattleBGLayer.h"
#include "battle_view/BattleComboLayer.h"
#include "battle_view/BattleEffectBaseLayer.h"
#include "battle_view/BattleManaLayer.h"
#include "battle_view/BattleProgressController.h"
#include "battle_view/BattleSilverCoinLayer.h"
#include "battle_view/BattleTresureBoxCounterLayer.h"
#include "battle_view/BattleUnitStatusIcon.h"
#include "battle_view/MotionID.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/Layer.h"

namespace engine {
class Action;
}  // namespace engine
class BattlePartyStatus;

// The strip over the field: the header picture, the coin, mana and treasure-box counters
// (started from the stage record) and the play controls.
class BattleStageHeaderLayer : public engine::Layer {
public:
    static constexpr int kCountersZOrder = 1001;

    static BattleStageHeaderLayer* create() { return engine::createWith<BattleStageHeaderLayer>(); }
    ~BattleStageHeaderLayer() override;
    bool init() override;

    // --- Own virtual getters, in slot order
    virtual engine::Sprite* getBGSprite() const { return picture_.get(); }
    virtual BattleSilverCoinLayer* getSilverCoinLayer() const { return silverCoin_.get(); }
    virtual BattleManaLayer* getManaLayer() const { return mana_.get(); }
    virtual BattleTresureBoxCounterLayer* getTreasureBoxLayer() const { return treasureBox_.get(); }
    virtual BattleProgressController* getProgressController() const { return controller_.get(); }

    // Whatever cannot be made (a missing picture or font) is left out.
    void initSubLayers();
    // Size and position from the rectangle, then the picture, controls and counters inside it.
    void setup(const engine::Rect& rect);
    // Player versus player: no picture, counters shrunk away; the controls stay.
    void setupForPVP();

private:
    // Released controller first, picture last (reverse order of declaration).
    engine::RefPtr<engine::Sprite> picture_;
    engine::RefPtr<BattleSilverCoinLayer> silverCoin_;
    engine::RefPtr<BattleManaLayer> mana_;
    engine::RefPtr<BattleTresureBoxCounterLayer> treasureBox_;
    engine::RefPtr<BattleProgressController> controller_;
};

// The wave's party-status banner: its text, the marks of the attributes it touches, then a
// closing move (tag 999) that ends it.
class BattlePartyStatusEffectLayer : public engine::Layer {
public:
    static constexpr int kTextTag = 200;
    static constexpr int kCloseActionTag = 999;

    static BattlePartyStatusEffectLayer* create() { return engine::createWith<BattlePartyStatusEffectLayer>(); }
    // Null does nothing.
    void play(BattlePartyStatus* status);
    bool isFinished() const { return getActionByTag(kCloseActionTag) == nullptr; }
};

// A background picture that slides left for ever and wraps by twice its width.
class BattleStageBackgroundSprite : public engine::Sprite {
public:
    static BattleStageBackgroundSprite* create() { return engine::createWith<BattleStageBackgroundSprite>(); }
    // Null when the picture does not load.
    static BattleStageBackgroundSprite* create(const std::string& file);

    virtual float getMoveInterval() const { return moveInterval_; }
    virtual void setMoveInterval(float seconds) { moveInterval_ = seconds; }
    // One round of the endless slide from the current x; the caller runs it.
    engine::Action* getMoveActions();
    // A pause of the given length, then every action of the sprite stops.
    engine::Action* getStopActions(float seconds);

private:
    float moveInterval_ = 12.0f;
};

// The battle field: background, the six unit and five enemy character layers, combo counter
// and effect base. Character layers are made once and only set up with new characters.
class BattleStageLayer : public engine::Layer, public BattleStageViews {
public:
    static constexpr int kUnitSlots = 6;
    static constexpr int kEnemySlots = 5;
    static constexpr unsigned kDummyEnemyOfLaterWaves = 11;
    static constexpr int kBenchEnterActionTag = 100;
    static constexpr int kBenchDropoutActionTag = 101;
    static constexpr int kPartyStatusBannerTag = 101;
    static constexpr int kEndTurnLabelTag = 10000;
    static constexpr int kEndWaitLabelTag = 10001;

    static BattleStageLayer* create() { return engine::createWith<BattleStageLayer>(); }
    ~BattleStageLayer() override;
    bool init() override;
    void update(float dt) override;

    // --- Virtual getters
    engine::Node* getEffectBaseLayer() override;
    engine::Node* getCharacterInfoLayer() override { return infoLayer_.get(); }
    virtual engine::RefArray* getBenchWarmers() { return benchWarmers_.get(); }
    BattleStageHeaderLayer* getHeaderLayer() override { return headerLayer_.get(); }
    virtual BattleBGLayer* getBGLayer() { return bgLayer_.get(); }

    engine::RefArray* getCharacterLayers() const { return characterLayers_.get(); }
    engine::RefArray* getUnitLayers() const { return unitLayers_.get(); }
    engine::RefArray* getEnemyLayers() const { return enemyLayers_.get(); }
    BattleComboLayer* getComboLayer() const { return comboLayer_.get(); }
    BattleCharacterLayer* getCharacterLayerByNo(unsigned number) override;
    // The header's, null without a header.
    BattleSilverCoinLayer* getSilverCoinLayer();
    BattleManaLayer* getManaLayer();
    BattleTresureBoxCounterLayer* getTreasureBoxLayer();
    BattleProgressController* getProgressController();
    engine::Node* getStageNode() override { return this; }
    engine::Size getVisibleSizeForFitTop() override;

    // --- Creation and set-up
    void initSubLayers();
    void setupForBattleStart();
    void setupBackGround(int id);
    void setupUnitFormation();
    void setupEnemyFormationByStageNum(int stage);
    void setupHeaderLayers();
    // The turn and wait labels of the end monitor (developer builds with its switch on).
    void setupBattleEndParameters(engine::Node* node);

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
    // The tutorial's entry movie, as the wave entrance of every layer of the side.
    void moveStageStartToUnit(engine::RefDict* actions) override;
    void moveStageStartToEnemy(engine::RefDict* actions);
    void playMotionUnits(MotionID id, engine::RefDict* data);
    void playMotionEnemies(MotionID id, engine::RefDict* data);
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
    // The defeated enemies' coins, mana and boxes onto the header counters and the stage record.
    void itemCountupFromCollect();
    bool isFinishDropItems();
    void playCollectedEffectByDropItemType(int type) override;
    void setupForStageWin();
    void setupForClear();
    void setupForNextStage();
    void setupForEnemiesByStageNum(int waveIndex) override;
    void setupForBeforeResurrection() override;
    void setupForBeforeResurrectionEnemy();
    void setupForAfterResurrection() override;
    void setupForBattleAfterEffect();
    void changeBattleUnit();
    void changeBattleUnitForAfter();
    void updateComboLayre(float dt);
    void pauseCancel();

    // --- Bench icon
    engine::Rect getBenchWarmerRect();
    void initBenchWarmers();
    void setupBenchWarmers();
    // Only while the model lists a bench unit; the delay is passed on and not used.
    void enterStageOfBenchWarmers(float delay);
    // Out, then 1.5 s later refreshed and back when the model still lists a bench unit.
    void dropoutStageOfBenchWarmers();
    void updateBenchWarmers();
    bool isFinishedDropoutStageOfBenchWarmers();
    bool isFinishedEnterStageOfBenchWarmers();

    // --- Party status banner
    // True when the stage record's party status is shown.
    bool playPartyStatusEffects();
    bool isFinishedPartyStatusEffects() override;

    // --- Model asks
    void transformedCharacterLayer(unsigned number) override;
    void updateHPOfCharacterLayer(unsigned number, float hp) override;

private:
    void enterStageOfCharacters(engine::RefArray* layers, float seconds);
    void placeSide(engine::RefArray* layers, bool units);
    void playIdlingSide(engine::RefArray* layers, engine::RefDict* data, bool force);
    void playMotionSide(engine::RefArray* layers, MotionID id, engine::RefDict* data);
    void updateBattleEndParameters();
    bool benchIconRuns(int tag);

    engine::RefPtr<BattleBGLayer> bgLayer_;
    engine::RefPtr<BattleStageHeaderLayer> headerLayer_;
    engine::RefPtr<BattleComboLayer> comboLayer_;
    engine::RefPtr<engine::Layer> infoLayer_;
    engine::RefPtr<engine::RefArray> characterLayers_;
    engine::RefPtr<engine::RefArray> unitLayers_;
    engine::RefPtr<engine::RefArray> enemyLayers_;
    engine::RefPtr<engine::RefArray> benchWarmers_;
    engine::RefPtr<BattleEffectBaseLayer> effectBase_;
};
