#pragma once

#include <string>

#include "app/framework/VQLayer.h"
#include "battle/BattleStageInfoViews.h"
#include "engine/core/Guard.h"
#include "engine/scenefile/TimelineDelegate.h"

namespace engine {
class Node;
class RefDict;
class TimelinePlayer;
}  // namespace engine
class BattleEndCountLayer;

// The battle screen's banner layer: at every wave start a scene-file banner (the wave
// number, the emergency banner of the last wave, or the versus start), the end of the
// stage-information phase after an interval, the countdown of a limited wave on the
// active-time bar, and with "def_battle_system_parameters" the continue and wait-and-time
// labels. Made by the root layer into its stage-information placeholder. Main thread.
class StageInfoLayer : public VQLayer, public BattleStageInfoViews, public engine::TimelineDelegate {
public:
    static constexpr int BANNER_TAG = 10;
    static constexpr int CONTINUE_LABEL_TAG = 99901;
    static constexpr int WAIT_AND_TIME_LABEL_TAG = 99902;
    static constexpr const char* kStageNumberFile = "ccbi/battle/BattleStageInfoLayerByViewStageNumber.ccbi";
    static constexpr const char* kEmergencyFile = "ccbi/battle/BattleStageInfoLayerByEmargency.ccbi";
    static constexpr const char* kBattleStartFile = "ccbi/battle/BattleStageInfoLayerByBattleStart.ccbi";

    static StageInfoLayer* create();
    bool init() override;
    ~StageInfoLayer() override;

    // --- Set-up by the root layer and the phase handlers
    // Once, by the root layer: screen size, debug labels, per-frame update.
    void setup();
    // Phase 5: the countdown when the wave has a wait or a time limit.
    void setupStageStart();
    // Phase 52: the countdown goes.
    void setupNextStage();

    // --- Banners (what the layer manager asks)
    // The dictionary is not read.
    void moveStageStart(engine::RefDict* actions) override;
    void playCCBOfStageStart(int number, int total);
    void playCCBOfPvPStart();
    void playCCBOfBossStageStart();
    void sendMessageByMoveStageEndWithInterval(float seconds) override;
    // After the time of the last entry of "actions", in insertion order; 0 s without.
    void sendMessageByMoveStageEndWithInterval(engine::RefDict* actions) override;
    // Removes the banner and requests phase 14.
    void moveStageEnd();
    bool isPlayingCCB() override { return playing_; }
    virtual void completedAnimationSequenceNamed(const std::string& name) override;

    // --- Battle-end count
    virtual BattleEndCountLayer* getBattleEndCountLayer() const { return battleEndCountLayer_.get(); }
    void setupBattleEndCount();
    void cleanupBattleEndCount();

    // --- Debug labels, only with "def_battle_system_parameters"
    static void setupCurrentContinueCount(engine::Node* node);
    static void updateCurrentContinueCount(engine::Node* node);
    static void setupTotalWaitAndTimeInBattle(engine::Node* node);
    static void updateTotalWaitAndTimeInBattle(engine::Node* node);

    void update(float dt) override;

private:
    // Reads a banner as child 10 (replacing one still shown) and sets the playing flag.
    engine::Node* readBanner(const std::string& file);

    bool playing_ = false;
    engine::RefPtr<engine::TimelinePlayer> animationManager_;
    engine::RefPtr<BattleEndCountLayer> battleEndCountLayer_;
};
