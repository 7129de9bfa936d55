/*
 * Shows a recipe card's picture as it enters the scene and starts its after-turn animations once
 * its own "change" timeline ends.
 */
#include "result/BRRecipeNode.h"

#include "engine/gfx/Sprite.h"
#include "result/ResultPages.h"

BRRecipeNode* BRRecipeNode::create() { return engine::createWith<BRRecipeNode>(); }

BRRecipeNode* BRRecipeNode::createFromCcbiWithItemData(const BattleResultData::getItemData& item) {
    return readCard<BRRecipeNode>(kCcbiFile, kClassName, item);
}

void BRRecipeNode::onEnter() {
    BRNode::onEnter();
    // The item id is the file name: id 12 loads "phtml/sp/image/recipe/ss/12.png".
    ResultPages::setCardPicture(getAfterSprite(), std::string(kPictureDir) + std::to_string(getItemData().id) + ".png");
}

void BRRecipeNode::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    engine::RetainGuard keep(this);
    if (node == this && name == "change") runAnimationsForAfter();
    BRNode::completedAnimationSequenceNamed(name, node);
}
