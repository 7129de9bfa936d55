#pragma once

#include <string>

#include "result/BRNode.h"

// A recipe's result card: its picture.
class BRRecipeNode : public BRNode {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRRecipeNode.ccbi";
    static constexpr const char* kClassName = "BRRecipeNode";
    static constexpr const char* kPictureDir = "phtml/sp/image/recipe/ss/";

    static BRRecipeNode* create();
    // Autoreleased, not yet added; null when the file cannot be read.
    static BRRecipeNode* createFromCcbiWithItemData(const BattleResultData::getItemData& item);
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onEnter() override;
};

using BRRecipeNodeLoader = engine::NodeLoaderFor<BRRecipeNode>;
