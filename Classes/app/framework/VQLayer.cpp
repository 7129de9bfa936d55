/*
 * Gives screen layers their defaults: a running flag that starts false, and notifications that do
 * nothing until overridden.
 */
#include "app/framework/VQLayer.h"

VQLayer* VQLayer::create() { return engine::createWith<VQLayer>(); }

bool VQLayer::init() {
    if (!engine::Layer::init()) return false;
    running_ = false;
    return true;
}

engine::Vec2 VQLayer::center() const {
    // In the layer's own coordinates: a 640 x 960 layer gives (320, 480) wherever it stands.
    const engine::Size& size = getContentSize();
    return engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

void VQLayer::pressEmpty(engine::RefObject*, engine::ControlEvent) {}

void VQLayer::suspend() {}

void VQLayer::handleOpenURL(const std::string&) {}
