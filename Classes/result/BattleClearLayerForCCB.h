#pragma once

#include <string>

#include "app/framework/PressGuard.h"
#include "app/framework/VQLayer.h"
#include "engine/core/Guard.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/TimelineDelegate.h"

namespace engine {
class TimelinePlayer;
}

// The won battle's overlay, added by the battle root layer in phase 53. It plays its scene
// file ("ccbi/battle/BattleStageClear.ccbi", or a versus win file), swallows every touch
// meanwhile, and once a finishing timeline has ended takes one tap: to the stage's
// after-battle effect (phase 63, the overlay leaves) or to the web hub (phase 67, the
// overlay stays until the scene changes). Main thread.
class BattleClearLayerForCCB : public VQLayer, public engine::MemberAssigner, public engine::TimelineDelegate {
public:
    static constexpr const char* kClassName = "BattleClearLayerForCCB";
    static constexpr const char* kFile = "ccbi/battle/BattleStageClear.ccbi";
    static constexpr const char* kPvPFile = "ccbi/battle/BattleWinPVP.ccbi";
    static constexpr const char* kPvPTimeUpFile = "ccbi/battle/BattleWinTimeUpPVP.ccbi";
    static constexpr int TOUCH_PRIORITY = -127;

    // The overlay of the running battle, autoreleased and not yet added; null when the
    // file yields no layer of this class.
    static BattleClearLayerForCCB* createFromCcbi();
    // The file for the running battle: the quest's, or the versus win by time or otherwise.
    static std::string fileForBattle();
    static BattleClearLayerForCCB* create();
    bool init() override;
    ~BattleClearLayerForCCB() override;

    // Binds nothing.
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    // "Default Timeline copy" or "Default Timeline2": complete, and the particles restart.
    void completedAnimationSequenceNamed(const std::string& name) override;
    virtual engine::TimelinePlayer* getCcbAnimationManager() const { return animationManager_.get(); }
    virtual bool getCompleteFlag() const { return completed_; }
    void setAnimationManager(engine::TimelinePlayer* manager);
    // Restarts every particle system that is a direct child.
    void resetParticleByChildren();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    void detachFromAnimationManager();

    engine::RefPtr<engine::TimelinePlayer> animationManager_;  // cleared when the tap is taken
    bool completed_ = false;
    PressGuard tapGuard_;  // whole seconds of the wall clock
};

// Makes the layer with BattleClearLayerForCCB::create() for "BattleClearLayerForCCB".
class BattleClearLayerForCCBLoader : public engine::NodeLoaderFor<BattleClearLayerForCCB> {
public:
    static BattleClearLayerForCCBLoader* loader() { return engine::autoreleased(new BattleClearLayerForCCBLoader()); }
};
