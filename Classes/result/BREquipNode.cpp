/*
 * Runs an equipment card: it loads and scales the picture on entering, and when "change" ends it
 * opens the pop-up for new equipment and goes on to the after animations.
 */
#include "result/BREquipNode.h"

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "result/BREquipDetailLayer.h"
#include "result/ResultPages.h"

BREquipNode* BREquipNode::create() { return engine::createWith<BREquipNode>(); }

BREquipNode* BREquipNode::createFromCcbiWithItemData(const BattleResultData::getItemData& item) {
    return readCard<BREquipNode>(kCcbiFile, kClassName, item);
}

void BREquipNode::onEnter() {
    BRNode::onEnter();
    engine::Sprite* sprite = getAfterSprite();
    if (!sprite) return;
    // The width has to be read before the new picture is set, which can change the sprite's size.
    // With a width of 100 and a texture 200 pixels wide, the scale is 0.5.
    const float width = sprite->getContentSize().width;
    engine::Texture* texture =
        ResultPages::setCardPicture(sprite, std::string(kPictureDir) + std::to_string(getItemData().id) + ".png");
    if (texture && texture->pixelsWide() > 0) sprite->setScale(width / static_cast<float>(texture->pixelsWide()));
}

void BREquipNode::onNextOpen(engine::Node* node) {
    if (!getNewFlg()) BRNode::onNextOpen(node);
}

void BREquipNode::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // Keeps the card alive to the end of this method, even if a call below gives up its last other
    // reference.
    engine::RetainGuard keep(this);
    if (node == this && name == "change") {
        if (getNewFlg()) {
            keepDetailLayer(nullptr);
            const BattleResultData* data = ResultPages::record(kClassName);
            const BattleResultData::equipData equip =
                data ? data->getEquipDataWithId(getItemData().id) : BattleResultData::equipData{};
            showDetailLayer(BREquipDetailLayer::createFromCcbiWithData(equip));
        }
        runAnimationsForAfter();
    }
    BRNode::completedAnimationSequenceNamed(name, node);
}
