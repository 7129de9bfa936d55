/*
 * Fills a material card with its picture and count, and carries its turn from "change" straight on
 * to "after". No pop-up comes between the two, whether the item is new or not.
 */
#include "result/BRMateNode.h"

#include "app/data/NumberText.h"
#include "engine/gfx/Sprite.h"
#include "engine/text/TextLabel.h"
#include "result/ResultPages.h"

BRMateNode* BRMateNode::create() { return engine::createWith<BRMateNode>(); }

BRMateNode* BRMateNode::createFromCcbiWithItemData(const BattleResultData::getItemData& item) {
    return readCard<BRMateNode>(kCcbiFile, kClassName, item);
}

BRMateNode::~BRMateNode() { ResultPages::release(count_); }

bool BRMateNode::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) {
    if (target == this && name == "count") return ResultPages::bind(count_, node, kClassName, name), true;
    // The names of the shared sprites are bound by the base class.
    return BRNode::onAssignCCBMemberVariable(target, name, node);
}

void BRMateNode::onEnter() {
    BRNode::onEnter();
    // Item id 12 loads "phtml/sp/image/mate/ss/12.png".
    ResultPages::setCardPicture(getAfterSprite(), std::string(kPictureDir) + std::to_string(getItemData().id) + ".png");
    ResultPages::setText(count_, "x" + NumberText::formatInteger(getItemData().count));
}

void BRMateNode::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    engine::RetainGuard keep(this);
    // Starts "after" before the finished "change" is passed up to the page.
    if (node == this && name == "change") runAnimationsForAfter();
    BRNode::completedAnimationSequenceNamed(name, node);
}
