/*
 * Declares the item page for two kinds of items; the base does the paging, and this class adds the
 * file, the button handler and the cards.
 */
#pragma once

#include <string>

#include "result/BRItemPageLayer.h"

// The quest result page of equipment ("brEquipNode") and then recipes ("brRecipeNode").
class BREquipAndRecipeLayer : public BRItemPageLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BREquipAndRecipeLayer.ccbi";
    static constexpr const char* kClassName = "BREquipAndRecipeLayer";

    static BREquipAndRecipeLayer* create();
    static BREquipAndRecipeLayer* createFromCcbi();
    BREquipAndRecipeLayer();

    void onPressButtonToEquipAndRecipe(engine::RefObject* sender, engine::ControlEvent event);

protected:
    // Picks the card class by item type; the result may be null when the card's file can't be
    // read.
    BRNode* makeCard(int type, const BattleResultData::getItemData& item) override;
};

using BREquipAndRecipeLayerLoader = engine::NodeLoaderFor<BREquipAndRecipeLayer>;
