/*
 * Makes the footer mask, reading it straight through CcbiReader, with no animation manager to
 * attach.
 */
#include "result/BRMaskLayer.h"

#include "app/framework/CcbiReader.h"

BRMaskLayer* BRMaskLayer::create() { return engine::createWith<BRMaskLayer>(); }

BRMaskLayer* BRMaskLayer::createFromCcbi() {
    return CcbiReader::readRoot<BRMaskLayer>(kCcbiFile, kClassName, BRMaskLayerLoader::loader());
}

bool BRMaskLayer::init() { return engine::Layer::init(); }
