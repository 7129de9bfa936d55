#pragma once

#include <functional>
#include <string>

#include "battle/BattleATViews.h"
#include "battle/BattleLayerViews.h"
#include "battle_view/BattlePartyStatusLayer.h"
#include "battle/BattleStageInfoViews.h"
#include "battle/BattleStageViews.h"
#include "HeadlessCharacters.h"
#include "engine/core/Guard.h"
#include "engine/node/Layer.h"

class HeadlessBattleLayer;

// The stage without drawing: the eleven real character layers play the directions'
// motions and the idles around actions; entrances, deaths, drops and HP displays stay
// headless, so they are waited for by nobody. The combo counts each step's hits as the real
// combo display does; effects play on a real effect base
// layer, so waited ones hold the director for their time.
class HeadlessStage : public BattleStageViews {
public:
    void playComboCountsEffect(engine::RefArray* combos) override;
    void playEffects(engine::RefArray* effects) override;
    engine::Node* getEffectBaseLayer() override { return effectHost_.get(); }
    void setEffectHost(engine::Node* host) { effectHost_ = host; }

    HeadlessCharacters& characters() { return characters_; }
    void playCharacterMotions(engine::RefArray* motions) override { characters_.playMotions(motions); }
    void setupForBeforeAction() override { characters_.setupForBeforeAction(); }
    void setupForBeforePlay() override { characters_.setupForBeforePlay(); }
    void setupForAfterPlay() override { characters_.setupForAfterPlay(); }
    void setupForAfterAction() override { characters_.setupForAfterAction(); }
    void setupForEnemiesByStageNum(int) override { characters_.setupEnemies(); }
    void setupForAfterResurrection() override { characters_.playIdlingOfUnits(); }
    void moveStageStartToUnit(float seconds) override { characters_.playDashAndIdling(seconds); }
    void completedEnterStageByUnits() override { characters_.setupForEnteredStage(true); }
    void completedEnterStageByEnemies() override { characters_.setupForEnteredStage(false); }
    bool isFinishRunAction() override { return characters_.isFinishRunAction(); }
    BattleCharacterLayer* getCharacterLayerByNo(unsigned number) override { return characters_.getByNo(number); }
    engine::Node* getCharacterInfoLayer() override { return characters_.getInfoNode(); }
    engine::Node* getStageNode() override { return effectHost_.get(); }
    engine::Size getVisibleSizeForFitTop() override { return engine::Size(640, 400); }

private:
    engine::RefPtr<engine::Node> effectHost_;
    HeadlessCharacters characters_;
};

// The active-time bar without drawing; after each command every icon's character lands its
// wait-back, as the bar's icons do.
class HeadlessATBar : public BattleATViews {
public:
    void setupForAfterPlay() override;
};

// The stage-information banner: its end message requests the next phase after the
// interval, in battle time, on the root layer's timer.
class HeadlessStageInfo : public BattleStageInfoViews {
public:
    explicit HeadlessStageInfo(engine::Node* timerHost) : timerHost_(timerHost) {}
    void sendMessageByMoveStageEndWithInterval(float seconds) override;

private:
    engine::Node* timerHost_;  // the root layer, which owns this
};

// The battle root layer without drawing: an engine layer whose scheduled update runs the
// frame (the model step, then the views' answers); its stage, bar and banner are the
// stand-ins above, its party status the real unit panels.
class HeadlessBattleLayer : public engine::Layer, public BattleLayerViews {
public:
    static HeadlessBattleLayer* create();
    bool init() override;

    // The frame's work, with the scaled frame time.
    std::function<void(float)> onFrame;
    void update(float dt) override;

    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return &stage_; }
    BattleATViews* getATLayer() override { return &bar_; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return partyStatus_.get(); }
    // The real unit panels (640 x 500 at (0, 0)): the player's commands are their taps.
    BattlePartyStatusLayer* partyStatusLayer() const { return partyStatus_.get(); }
    BattleStageInfoViews* getStageInfoLayer() override { return &info_; }

private:
    HeadlessStage stage_;
    HeadlessATBar bar_;
    engine::RefPtr<BattlePartyStatusLayer> partyStatus_;
    HeadlessStageInfo info_{this};
};
