#pragma once

#include <string>

#include "result/BRNode.h"

// A unit card's result card: its picture unless the id is -1; a new card opens the unit
// pop-up once turned and asks for no next card itself.
class BRUnitNode : public BRNode {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRUnitNode.ccbi";
    static constexpr const char* kClassName = "BRUnitNode";
    static constexpr const char* kPictureDir = "phtml/sp/image/card/ss/";

    static BRUnitNode* create();
    // Autoreleased, not yet added; null when the file cannot be read.
    static BRUnitNode* createFromCcbiWithItemData(const BattleResultData::getItemData& item);
    void onNextOpen(engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onEnter() override;
};

using BRUnitNodeLoader = engine::NodeLoaderFor<BRUnitNode>;
