/*
 * Takes size and position from the scene's footer rectangle and covers it with a translucent grey
 * fill; creation fails without the fill.
 */
#include "app/screens/FooterLayer.h"

#include "app/framework/VQScene.h"
#include "engine/node/ColorLayer.h"

FooterLayer* FooterLayer::create() { return engine::createWith<FooterLayer>(); }

bool FooterLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Rect rect = VQScene::getFooterLayerRect();
    setContentSize(rect.size);
    setPosition(rect.origin);
    setAnchorPoint(engine::Vec2(0, 0));
    // As a child the fill needs just the size, since the layer carries the origin.
    engine::ColorLayer* fill =
        engine::ColorLayer::create(engine::Rgba8{150, 150, 150, 150}, rect.size.width, rect.size.height);
    if (!fill) return false;
    addChild(fill);
    return true;
}
