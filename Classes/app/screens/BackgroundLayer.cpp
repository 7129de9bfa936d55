/*
 * Takes its place and size from the background rectangle of VQScene and fills it with one gradient
 * child, from dark grey to near black.
 */
#include "app/screens/BackgroundLayer.h"

#include "app/framework/VQScene.h"
#include "engine/node/GradientLayer.h"

BackgroundLayer* BackgroundLayer::create() { return engine::createWith<BackgroundLayer>(); }

bool BackgroundLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Rect rect = VQScene::getBackgroundLayerRect();
    setContentSize(rect.size);
    setPosition(rect.origin);
    setAnchorPoint(engine::Vec2(0, 0));
    engine::GradientLayer* gradient = engine::GradientLayer::create(
        engine::Rgba8{76, 76, 76, 255}, engine::Rgba8{10, 10, 10, 255}, engine::Vec2(1, 1));
    if (!gradient) return false;
    // Creation took only colours and a direction, so the size is given here.
    gradient->changeWidthAndHeight(rect.size.width, rect.size.height);
    addChild(gradient);
    return true;
}
