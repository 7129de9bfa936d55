#pragma once

#include <string>

#include "result/BRPageLayer.h"

class BattleResultData;
class BRHeaderLayer;
class BRStartLayer;
class BRUnitAndMateLayer;
class BREquipAndRecipeLayer;
class BRFirstClearLayer;
class BRRewardLayer;
class BRFriendLayer;

// The quest result's page driver, the contents layer of the result scene: the header, then
// the start page, unit cards and materials, equipment and recipes, the first clear, one
// page per event reward and the friend page, skipping pages with nothing to show. Each
// page says it is done by the end of its "end" timeline; after the last page the hub opens
// "RESULT_URL" (the friend page leaves by itself). Base of the versus and deep drivers.
class BattleResultLayer : public BRPageLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BattleResultLayer.ccbi";
    static constexpr const char* kClassName = "BattleResultLayer";

    enum State {
        STATE_HEADER = 0,
        STATE_START = 1,
        STATE_UNIT_AND_MATE = 2,
        STATE_EQUIP_AND_RECIPE = 3,
        STATE_FIRST_CLEAR = 4,
        STATE_REWARD = 5,
        STATE_FRIEND = 6,
    };

    static BattleResultLayer* create();
    static BattleResultLayer* createFromCcbi();
    bool init() override;

    // --- Queries
    int getNowState() const { return nowState_; }
    int getRewardIndex() const { return rewardIndex_; }
    BRHeaderLayer* getHeader() const { return header_; }
    // The page on screen, null when none.
    engine::Node* currentPage() const;

    // --- Commands
    // Shows the page of that step, or passes on at once to the next step that has
    // something to show (several in one call), or ends the result.
    void addChildWithNowState(int state);

    // The header, and the record of the running scene.
    void onEnter() override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;

protected:
    int rewardIndex_ = 0;

private:
    void showReward();
    void endSequence();
    void setHeaderText(const std::string& text);

    BRHeaderLayer* header_ = nullptr;  // children, not retained
    BRStartLayer* startPage_ = nullptr;
    BRUnitAndMateLayer* unitAndMatePage_ = nullptr;
    BREquipAndRecipeLayer* equipAndRecipePage_ = nullptr;
    BRFirstClearLayer* firstClearPage_ = nullptr;
    BRRewardLayer* rewardPage_ = nullptr;
    BRFriendLayer* friendPage_ = nullptr;
    int nowState_ = STATE_HEADER;
    BattleResultData* record_ = nullptr;  // the scene's; not retained
};

using BattleResultLayerLoader = engine::NodeLoaderFor<BattleResultLayer>;
