#pragma once

#include "engine/node/Layer.h"
#include "engine/scenefile/NodeLoader.h"

// The result scene's footer: a static mask read from its scene file; no timelines.
class BRMaskLayer : public engine::Layer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/BRMaskLayer.ccbi";
    static constexpr const char* kClassName = "BRMaskLayer";

    static BRMaskLayer* create();
    // Null when the file cannot be read.
    static BRMaskLayer* createFromCcbi();
    bool init() override;
};

using BRMaskLayerLoader = engine::NodeLoaderFor<BRMaskLayer>;
