#pragma once

#include <string>

#include "result/BRPageLayer.h"
#include "result/BattleResultData.h"

namespace engine {
class TextLabel;
}

// The pop-up over the start page for one level gained: the new level and the rows of the
// non-zero gains (action points, cost, friend slots), packed from the first row down. Its
// "end" (after its button) tells the start page to go on.
class BRLevelUpLayer : public BRPageLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRLevelUpLayer.ccbi";
    static constexpr const char* kClassName = "BRLevelUpLayer";

    static BRLevelUpLayer* create();
    static BRLevelUpLayer* createFromCcbiWithData(const BattleResultData::levelupData& data);
    ~BRLevelUpLayer() override;

    // --- Queries
    const BattleResultData::levelupData& getLevelupData() const { return data_; }
    engine::Node* getActRow() const { return actRow_; }
    engine::Node* getCostRow() const { return costRow_; }
    engine::Node* getFriendRow() const { return friendRow_; }
    engine::TextLabel* getLevelLabel() const { return level_; }

    void setLevelupData(const BattleResultData::levelupData& data) { data_ = data; }

    void onPressButtonToLevelUp(engine::RefObject* sender, engine::ControlEvent event);

    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void onEnter() override;

private:
    BattleResultData::levelupData data_;
    engine::TextLabel* level_ = nullptr;  // bound members, retained
    engine::TextLabel* act_ = nullptr;
    engine::TextLabel* cost_ = nullptr;
    engine::TextLabel* friend_ = nullptr;
    engine::Node* levelRow_ = nullptr;
    engine::Node* actRow_ = nullptr;
    engine::Node* costRow_ = nullptr;
    engine::Node* friendRow_ = nullptr;
};

using BRLevelUpLayerLoader = engine::NodeLoaderFor<BRLevelUpLayer>;
