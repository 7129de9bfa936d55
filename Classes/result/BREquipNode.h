#pragma once

#include <string>

#include "result/BRNode.h"

// A piece of equipment's result card: its picture scaled to the width the file gave the
// sprite; new equipment opens the equipment pop-up once turned and asks for no next card.
class BREquipNode : public BRNode {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BREquipNode.ccbi";
    static constexpr const char* kClassName = "BREquipNode";
    static constexpr const char* kPictureDir = "phtml/sp/image/eq/ss/";

    static BREquipNode* create();
    // Autoreleased, not yet added; null when the file cannot be read.
    static BREquipNode* createFromCcbiWithItemData(const BattleResultData::getItemData& item);
    void onNextOpen(engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onEnter() override;
};

using BREquipNodeLoader = engine::NodeLoaderFor<BREquipNode>;
