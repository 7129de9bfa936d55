#pragma once

#include <string>

#include "app/framework/VQLayer.h"
#include "engine/core/Guard.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/TimelineDelegate.h"

namespace engine {
class TimelinePlayer;
}

// The short victory animation between a won wave and the next one, read from
// "ccbi/battle/BattleWin.ccbi": its "Default Timeline" plays once and sets the completed
// flag, which the root layer's wave-win phase waits for. Main thread.
class BattleStageWinLayer : public VQLayer, public engine::TimelineDelegate {
public:
    static constexpr const char* kClassName = "BattleStageWinLayer";
    static constexpr const char* kFile = "ccbi/battle/BattleWin.ccbi";
    static constexpr const char* kCompletingTimeline = "Default Timeline";

    // Null when the file yields no layer of this class.
    static BattleStageWinLayer* createFromCcbi();
    static BattleStageWinLayer* create();
    bool init() override;
    ~BattleStageWinLayer() override;

    void completedAnimationSequenceNamed(const std::string& name) override;
    virtual engine::TimelinePlayer* getCcbAnimationManager() const { return animationManager_.get(); }
    virtual bool getCompletedFlag() const { return completed_; }
    void setAnimationManager(engine::TimelinePlayer* manager);

private:
    engine::RefPtr<engine::TimelinePlayer> animationManager_;
    bool completed_ = false;
};

// Makes the layer with BattleStageWinLayer::create() for the class "BattleStageWinLayer".
class BattleStageWinLayerLoader : public engine::NodeLoaderFor<BattleStageWinLayer> {
public:
    static BattleStageWinLayerLoader* loader() { return engine::autoreleased(new BattleStageWinLayerLoader()); }
};
