#pragma once

#include <string>

#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/NodeLoader.h"
#include "result/BattleEndOverlayLayer.h"

// The won battle's overlay, added by the battle root layer in phase 53. It plays its scene
// file ("ccbi/battle/BattleStageClear.ccbi", or a versus win file) and, once a finishing
// timeline has ended, takes one tap: to the stage's after-battle effect (phase 63, the
// overlay leaves) or to the web hub (phase 67, the overlay stays until the scene changes).
// Main thread.
class BattleClearLayerForCCB : public BattleEndOverlayLayer, public engine::MemberAssigner {
public:
    static constexpr const char* kClassName = "BattleClearLayerForCCB";
    static constexpr const char* kFile = "ccbi/battle/BattleStageClear.ccbi";
    static constexpr const char* kPvPFile = "ccbi/battle/BattleWinPVP.ccbi";
    static constexpr const char* kPvPTimeUpFile = "ccbi/battle/BattleWinTimeUpPVP.ccbi";

    // The overlay of the running battle, autoreleased and not yet added; null when the
    // file yields no layer of this class.
    static BattleClearLayerForCCB* createFromCcbi();
    static BattleClearLayerForCCB* create();

    // Binds nothing.
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    // "Default Timeline copy" or "Default Timeline2": complete, and the particles restart.
    void completedAnimationSequenceNamed(const std::string& name) override;
    // Restarts every particle system that is a direct child.
    void resetParticleByChildren();

protected:
    void tapTaken(BattleSystem* system) override;
};

// Makes the layer with BattleClearLayerForCCB::create() for "BattleClearLayerForCCB".
class BattleClearLayerForCCBLoader : public engine::NodeLoaderFor<BattleClearLayerForCCB> {
public:
    static BattleClearLayerForCCBLoader* loader() { return engine::autoreleased(new BattleClearLayerForCCBLoader()); }
};
