#pragma once

#include <string>

#include "app/framework/PressGuard.h"
#include "app/framework/VQLayer.h"
#include "engine/core/Guard.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/TimelineDelegate.h"

namespace engine {
class TimelinePlayer;
}

// The lost battle's overlay, added by the battle root layer in phase 57. It plays its scene
// file ("ccbi/battle/BattleGameover.ccbi", or a versus loss file), swallows every touch
// meanwhile, and once "Default Timeline" or "Default Timeline2" has ended takes one tap,
// which leaves for the web hub (phase 67); it stays until the scene changes. Main thread.
class BattleGameOverLayerForCCB : public VQLayer, public engine::TimelineDelegate {
public:
    static constexpr const char* kClassName = "BattleGameOverLayerForCCB";
    static constexpr const char* kFile = "ccbi/battle/BattleGameover.ccbi";
    static constexpr const char* kPvPFile = "ccbi/battle/BattleLosePVP.ccbi";
    static constexpr const char* kPvPTimeUpFile = "ccbi/battle/BattleLoseTimeUpPVP.ccbi";
    static constexpr int TOUCH_PRIORITY = -127;

    // The overlay of the running battle, autoreleased and not yet added; null when the
    // file yields no layer of this class.
    static BattleGameOverLayerForCCB* createFromCcbi();
    static std::string fileForBattle();
    static BattleGameOverLayerForCCB* create();
    bool init() override;
    ~BattleGameOverLayerForCCB() override;

    void completedAnimationSequenceNamed(const std::string& name) override;
    virtual engine::TimelinePlayer* getCcbAnimationManager() const { return animationManager_.get(); }
    virtual bool getCompleteFlag() const { return completed_; }
    void setAnimationManager(engine::TimelinePlayer* manager);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    void detachFromAnimationManager();

    engine::RefPtr<engine::TimelinePlayer> animationManager_;  // cleared when the tap is taken
    bool completed_ = false;
    PressGuard tapGuard_;  // whole seconds of the wall clock
};

// Makes the layer with BattleGameOverLayerForCCB::create() for "BattleGameOverLayerForCCB".
class BattleGameOverLayerForCCBLoader : public engine::NodeLoaderFor<BattleGameOverLayerForCCB> {
public:
    static BattleGameOverLayerForCCBLoader* loader() {
        return engine::autoreleased(new BattleGameOverLayerForCCBLoader());
    }
};
