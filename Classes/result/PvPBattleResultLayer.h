#pragma once

#include <string>

#include "result/BattleResultLayer.h"

class PvPBRStartLayer;
class PvPBRRewardLayer;
class BRFriendLayer;

// The player-versus-player result's page driver: the start page once its own "start" has
// ended, then one reward page per event reward, then the friend page, whose Send or
// Cancel leaves. No header bar.
class PvPBattleResultLayer : public BattleResultLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/PvPBattleResultLayer.ccbi";
    static constexpr const char* kClassName = "PvPBattleResultLayer";

    static PvPBattleResultLayer* create();
    static PvPBattleResultLayer* createFromCcbi();
    bool init() override;

    PvPBRStartLayer* getStartPage() const { return startPage_; }
    PvPBRRewardLayer* getRewardPage() const { return rewardPage_; }
    BRFriendLayer* getFriendPage() const { return friendPage_; }

    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    // The engine layer's enter only.
    void onEnter() override;
    void onExit() override;

private:
    void showNext();

    PvPBRStartLayer* startPage_ = nullptr;  // children, not retained
    PvPBRRewardLayer* rewardPage_ = nullptr;
    BRFriendLayer* friendPage_ = nullptr;
};

using PvPBattleResultLayerLoader = engine::NodeLoaderFor<PvPBattleResultLayer>;
