#pragma once

#include "battle/BattleATViews.h"
#include "engine/core/Geometry.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/node/Layer.h"

class BattleATIcon;

// The active-time strip at the top of the battle screen: eleven icons, six party slots
// then five enemy slots. The root layer makes it once per battle scene, adds the icons at
// battle start, rebinds them at every wave start and steps them every frame the clock
// runs (update(dt), not scheduled). Main thread.
class BattleATLayer : public engine::Layer, public BattleATViews {
public:
    static constexpr int kIconCount = 11;
    static constexpr int kUnitIconCount = 6;
    static constexpr int kBattleEndCountTag = 100;

    static BattleATLayer* create() { return engine::createWith<BattleATLayer>(); }
    bool init() override;
    ~BattleATLayer() override;

    // Header picture, the two side labels and the action spot.
    void setupSubLayers();
    // Adds the eleven icons as children; once per battle.
    void setupIcons();
    // Binds the icons to the running wave's characters (dummies past the ends).
    void updateStartBattle(int waveIndex) { setupIconsForEnemiesByStageNum(waveIndex); }
    void setupIconsForEnemiesByStageNum(int waveIndex);
    void update(float dt) override { updateIcons(dt); }
    void updateIcons(float dt);

    engine::RefArray* getIcons() const { return icons_.get(); }
    BattleATIcon* getATIcon(unsigned number) const;
    BattleATIconViews* getATIconByCharacterNumber(unsigned number) override;
    void playIconMotion(unsigned number, int motionId) override;
    // Dead or benched party units drop out; newly fielded ones are set up and enter.
    void changeBattleUnit();
    void setupResurrection() override;
    // Party icons dash out of the screen.
    void updateNextStage() { getOutIcons(); }
    void getOutIcons();
    void updateSetupStage(int waveIndex) override;
    // The end-count marker (tag 100) on the node, only with a wait or time limit.
    static void setupBattleEndCount(engine::Node* node);
    engine::Node* getBattleEndCountNode() const { return getChildByTag(kBattleEndCountTag); }
    void setupForBeforePlay() override {}
    // Every pending wait-back lands once and is shown on its icon.
    void setupForAfterPlay() override;
    static engine::Rect getLayerRect() { return engine::Rect(0, 0, 640, 40); }

private:
    engine::RefPtr<engine::RefArray> icons_;
};
