#pragma once

#include <string>

#include "engine/scenefile/NodeLoader.h"
#include "result/BattleEndOverlayLayer.h"

// The lost battle's overlay, added by the battle root layer in phase 57. It plays its scene
// file ("ccbi/battle/BattleGameover.ccbi", or a versus loss file) and, once "Default
// Timeline" or "Default Timeline2" has ended, takes one tap, which leaves for the web hub
// (phase 67); it stays until the scene changes. Main thread.
class BattleGameOverLayerForCCB : public BattleEndOverlayLayer {
public:
    static constexpr const char* kClassName = "BattleGameOverLayerForCCB";
    static constexpr const char* kFile = "ccbi/battle/BattleGameover.ccbi";
    static constexpr const char* kPvPFile = "ccbi/battle/BattleLosePVP.ccbi";
    static constexpr const char* kPvPTimeUpFile = "ccbi/battle/BattleLoseTimeUpPVP.ccbi";

    // The overlay of the running battle, autoreleased and not yet added; null when the
    // file yields no layer of this class.
    static BattleGameOverLayerForCCB* createFromCcbi();
    static BattleGameOverLayerForCCB* create();

    void completedAnimationSequenceNamed(const std::string& name) override;

protected:
    void tapTaken(BattleSystem* system) override;
};

// Makes the layer with BattleGameOverLayerForCCB::create() for "BattleGameOverLayerForCCB".
class BattleGameOverLayerForCCBLoader : public engine::NodeLoaderFor<BattleGameOverLayerForCCB> {
public:
    static BattleGameOverLayerForCCBLoader* loader() {
        return engine::autoreleased(new BattleGameOverLayerForCCBLoader());
    }
};
