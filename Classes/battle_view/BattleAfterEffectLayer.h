#pragma once

#include <string>

#include "app/framework/VQLayer.h"
#include "engine/core/Guard.h"
#include "engine/scenefile/TimelineDelegate.h"

namespace engine {
class Node;
class TimelinePlayer;
}  // namespace engine

// The after-battle effect of a stage that names one: plays
// "ccbi/battle/BattleAfterEffect_<id>.ccbi" with the sound and the vibration its file names
// (text labels tagged 999 and 1000) and leaves for the web hub on the player's tap, which is
// taken only once the file's "start" timeline has ended. Shown by the root layer inside a
// modal layer in phase 63; lives until the scene changes. Main thread.
class BattleAfterEffectLayer : public VQLayer, public engine::TimelineDelegate {
public:
    static constexpr int TOUCH_PRIORITY = -148;
    static constexpr int SOUND_TAG = 999;
    static constexpr int VIBRATION_TAG = 1000;
    static constexpr const char* kFileFormat = "ccbi/battle/BattleAfterEffect_%d.ccbi";
    static constexpr const char* kStartTimeline = "start";
    // A tap this many seconds after the accepted one is accepted again.
    static constexpr double kTapGuardSeconds = 2.0;

    static BattleAfterEffectLayer* create();
    bool init() override;
    ~BattleAfterEffectLayer() override;

    // --- Queries
    engine::TimelinePlayer* getAnimationManager() const { return animationManager_.get(); }
    // Wall-clock seconds of the accepted tap; 0 while none.
    double getAcceptedTouchTime() const { return acceptedTouchTime_; }

    // --- Commands
    // Runs once, when the layer first enters the stage.
    void playEffect();
    void setupCCBEffect(const std::string& file);
    void playSEFromNode(engine::Node* node);
    // A time of 0 or less is no vibration and is not passed on.
    void playVibrationFromNode(engine::Node* node);
    // Touches and timeline reports cut off, then phase 67.
    void toNextPhase();

    // --- Engine hooks
    void onEnter() override;
    void completedAnimationSequenceNamed(const std::string& name) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    engine::RefPtr<engine::TimelinePlayer> animationManager_;
    double acceptedTouchTime_ = 0;
    bool played_ = false;
};
