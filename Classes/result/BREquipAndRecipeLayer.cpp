/*
 * Supplies the equipment and recipe parts of an item page, while the base class runs the page
 * itself.
 */
#include "result/BREquipAndRecipeLayer.h"

#include "result/BREquipNode.h"
#include "result/BRRecipeNode.h"

BREquipAndRecipeLayer* BREquipAndRecipeLayer::create() { return engine::createWith<BREquipAndRecipeLayer>(); }

BREquipAndRecipeLayer* BREquipAndRecipeLayer::createFromCcbi() {
    return readPage<BREquipAndRecipeLayer>(kCcbiFile, kClassName);
}

// The selector name in the last argument has to match the one the scene file uses for the button.
BREquipAndRecipeLayer::BREquipAndRecipeLayer()
    : BRItemPageLayer({kClassName, "brEquipNode", BattleResultData::ITEM_TYPE_EQUIP, "brRecipeNode",
                       BattleResultData::ITEM_TYPE_RECIPE, "onPressButtonToEquipAndRecipe"}) {}

void BREquipAndRecipeLayer::onPressButtonToEquipAndRecipe(engine::RefObject* sender, engine::ControlEvent event) {
    onPressButton(sender, event);
}

BRNode* BREquipAndRecipeLayer::makeCard(int type, const BattleResultData::getItemData& item) {
    // Whatever isn't equipment becomes a recipe card, which fits the two types given to the base.
    if (type == BattleResultData::ITEM_TYPE_EQUIP) return BREquipNode::createFromCcbiWithItemData(item);
    return BRRecipeNode::createFromCcbiWithItemData(item);
}
