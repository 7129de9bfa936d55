/*
 * Configures the shared item page for units and materials: the constructor passes the node names,
 * item types and button selector to BRItemPageLayer, and makeCard() picks the card class.
 */
#include "result/BRUnitAndMateLayer.h"

#include "result/BRMateNode.h"
#include "result/BRUnitNode.h"

BRUnitAndMateLayer* BRUnitAndMateLayer::create() { return engine::createWith<BRUnitAndMateLayer>(); }

BRUnitAndMateLayer* BRUnitAndMateLayer::createFromCcbi() { return readPage<BRUnitAndMateLayer>(kCcbiFile, kClassName); }

BRUnitAndMateLayer::BRUnitAndMateLayer()
    : BRItemPageLayer({kClassName, "brUnitNode", BattleResultData::ITEM_TYPE_UNIT, "brMateNode",
                       BattleResultData::ITEM_TYPE_MATE, "onPressButtonToUnitAndMate"}) {}

void BRUnitAndMateLayer::onPressButtonToUnitAndMate(engine::RefObject* sender, engine::ControlEvent event) {
    onPressButton(sender, event);
}

BRNode* BRUnitAndMateLayer::makeCard(int type, const BattleResultData::getItemData& item) {
    // Any type other than unit becomes a material card, so a third type would need its own branch
    // here.
    if (type == BattleResultData::ITEM_TYPE_UNIT) return BRUnitNode::createFromCcbiWithItemData(item);
    return BRMateNode::createFromCcbiWithItemData(item);
}
