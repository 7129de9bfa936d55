#pragma once

#include "result/BRRewardLayer.h"

// The reward page of a player-versus-player result: the quest reward page on its own file.
class PvPBRRewardLayer : public BRRewardLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/PvPBRRewardLayer.ccbi";
    static constexpr const char* kClassName = "PvPBRRewardLayer";

    static PvPBRRewardLayer* create();
    static PvPBRRewardLayer* createFromCcbiWithIndex(int index);

protected:
    const char* sourceName() const override { return kClassName; }
};

using PvPBRRewardLayerLoader = engine::NodeLoaderFor<PvPBRRewardLayer>;
