#pragma once

#include <vector>

#include "battle/BattlePartyStatusViews.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/node/Layer.h"

class BattleUnitStatusLayer;

// The HUD's stack of unit panels, one per party slot: units on the field from the top down
// in the display order, the bench unit and empty slots parked below the screen. It slides
// panels in (tag 100) and out (tag 101), reorders after a bench unit takes a fallen place
// and forwards the model's updates to the right panel.
class BattlePartyStatusLayer : public engine::Layer, public BattlePartyStatusViews {
public:
    static constexpr int kEnterTag = 100;
    static constexpr int kDropoutTag = 101;
    static constexpr int kPanelCount = 6;

    static BattlePartyStatusLayer* create();
    bool init() override;

    // --- Set-up at a wave and after a continue
    void updateSetupStage(int waveIndex) override;
    void setupForResurrection() override;
    void setupWithUnits();
    void setStatusLayersPositionToBeforeBattleStart();
    void enterBattleStatusLayers();
    // No panel and no panel's face runs an action tagged 100 (their children do not count).
    bool isFinishedEnterBattleStatusLayers() override;
    // Panels whose unit's stage layer exists and is disabled slide out.
    void dropoutBattleStatusLayers();
    bool isFinishedDropoutBattleStatusLayers() const;
    void updateUnitStatusLayerForChangeUnit();

    // --- Updates
    void setupForBeforeAction() override;
    void updateUnitStatusLayers();
    void updateUnitStatusLayer(unsigned number) override;
    void updateUnitStatusLayer(unsigned number, BattleActionResultData* result) override;
    void updateHPLayers(unsigned number, int hp) override;
    void resetCommandOfUnitStatusLayer(unsigned number) override;
    // A unit without a panel keeps its selected index.
    void updateSelectedCommandOfCharacter(unsigned number) override;
    void setupForBattleStart();
    void setupForBeforeResult();
    void setupForNextStage();
    void setupForBattleEnd();

    // --- Queries
    BattleUnitStatusLayer* getUnitStatusLayerByNumber(unsigned number) const;
    engine::RefArray* getStatusLayers() const { return panels_.get(); }
    BattleUnitStatusLayer* getStatusLayer(size_t index) const;
    virtual const std::vector<int>& getStatusLayerDisplayOrders() const { return displayOrders_; }
    virtual bool getInitedBattleFlag() const { return initedBattle_; }
    // Slots 0-4 from the top (320, H - 50 - 100 k); slot 5 parked at (320, -200).
    std::vector<engine::Vec2> getPositionsOfUnitLayers() const;
    static engine::Vec2 parkingPosition() { return engine::Vec2(320, -200); }

    void update(float dt) override;

private:
    void resetDisplayOrders();

    engine::RefPtr<engine::RefArray> panels_;
    std::vector<int> displayOrders_;
    bool initedBattle_ = false;
};
