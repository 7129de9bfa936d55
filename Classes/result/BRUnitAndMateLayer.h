/*
 * Declares the small part of the unit and material page that differs from BRItemPageLayer: its
 * scene file, its button handler and its choice of card.
 */
#pragma once

#include <string>

#include "result/BRItemPageLayer.h"

// The quest result page of unit cards ("brUnitNode") and then materials ("brMateNode").
class BRUnitAndMateLayer : public BRItemPageLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRUnitAndMateLayer.ccbi";
    static constexpr const char* kClassName = "BRUnitAndMateLayer";

    static BRUnitAndMateLayer* create();
    static BRUnitAndMateLayer* createFromCcbi();
    BRUnitAndMateLayer();

    void onPressButtonToUnitAndMate(engine::RefObject* sender, engine::ControlEvent event);

protected:
    // May return null, because a card's factory does when its file cannot be read.
    BRNode* makeCard(int type, const BattleResultData::getItemData& item) override;
};

using BRUnitAndMateLayerLoader = engine::NodeLoaderFor<BRUnitAndMateLayer>;
