/*
 * Turns on opacity cascading once the base class has initialised.
 */
#include "app/framework/VQNodeRGBA.h"

VQNodeRGBA* VQNodeRGBA::create() { return engine::createWith<VQNodeRGBA>(); }

bool VQNodeRGBA::init() {
    if (!engine::RgbaNode::init()) return false;
    setCascadeOpacityEnabled(true);
    return true;
}
