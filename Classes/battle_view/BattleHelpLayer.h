#pragma once

#include "engine/node/Layer.h"
#include "engine/scenefile/NodeLoader.h"

// The pause overlay's help page, from "ccbi/battle/BattleHelpLayer.ccbi": the page is the
// file's content alone.
class BattleHelpLayer : public engine::Layer {
public:
    static constexpr const char* kClassName = "BattleHelpLayer";
    static constexpr const char* kFile = "ccbi/battle/BattleHelpLayer.ccbi";

    static BattleHelpLayer* create();
    // Null when the file cannot be read or its root is of another class.
    static BattleHelpLayer* createFromCcbi();
};

class BattleHelpLayerLoader : public engine::NodeLoaderFor<BattleHelpLayer> {
public:
    static BattleHelpLayerLoader* loader() { return engine::autoreleased(new BattleHelpLayerLoader()); }
};
