/*
 * Shows a unit card and, if the unit is new, opens its detail pop-up when the card has turned. The
 * end of "change" drives this, and onNextOpen() holds back the page's next step for a new card.
 */
#include "result/BRUnitNode.h"

#include "engine/gfx/Sprite.h"
#include "result/BRUnitDetailLayer.h"
#include "result/ResultPages.h"

BRUnitNode* BRUnitNode::create() { return engine::createWith<BRUnitNode>(); }

BRUnitNode* BRUnitNode::createFromCcbiWithItemData(const BattleResultData::getItemData& item) {
    return readCard<BRUnitNode>(kCcbiFile, kClassName, item);
}

void BRUnitNode::onEnter() {
    BRNode::onEnter();
    // An id of -1 leaves the sprite untouched.
    if (getItemData().id != -1)
        ResultPages::setCardPicture(getAfterSprite(),
                                    std::string(kPictureDir) + std::to_string(getItemData().id) + ".png");
}

void BRUnitNode::onNextOpen(engine::Node* node) {
    // A new card moves the page on only when its pop-up has closed.
    if (!getNewFlg()) BRNode::onNextOpen(node);
}

void BRUnitNode::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    engine::RetainGuard keep(this);
    if (node == this && name == "change") {
        if (getNewFlg()) {
            keepDetailLayer(nullptr);
            const BattleResultData* data = ResultPages::record(kClassName);
            // Without a record a default unit is used, so the pop-up is still requested and the
            // page is not left waiting for one.
            const BattleResultData::unitData unit =
                data ? data->getUnitDataWithId(getItemData().id) : BattleResultData::unitData{};
            showDetailLayer(BRUnitDetailLayer::createFromCcbiWithData(unit));
        }
        // Runs for new and known cards alike, beside the pop-up.
        runAnimationsForAfter();
    }
    BRNode::completedAnimationSequenceNamed(name, node);
}
