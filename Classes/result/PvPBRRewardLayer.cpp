/*
 * Creates the page directly, or reads it from its scene file for an index.
 */
#include "result/PvPBRRewardLayer.h"

PvPBRRewardLayer* PvPBRRewardLayer::create() { return engine::createWith<PvPBRRewardLayer>(); }

PvPBRRewardLayer* PvPBRRewardLayer::createFromCcbiWithIndex(int index) {
    return readWithIndex<PvPBRRewardLayer>(kCcbiFile, kClassName, index);
}
