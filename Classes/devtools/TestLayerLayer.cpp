/*
 * Turns a bare layer into a numbered, randomly coloured card; all of the content is made in setup,
 * which needs the number and size that create does not take.
 */
#include "devtools/TestLayerLayer.h"

#include <string>

#include "app/framework/VQScene.h"
#include "devtools/DevToolsControls.h"
#include "engine/node/ColorLayer.h"
#include "engine/platform/Random48.h"
#include "engine/text/TextLabel.h"

TestLayerLayer* TestLayerLayer::create() { return engine::createWith<TestLayerLayer>(); }

void TestLayerLayer::setup(int number, const engine::Size& size) {
    number_ = number;
    setContentSize(size);
    // TestLayerScene::currentSize looks the layer up by this tag, so it has to equal the scene's
    // counter.
    setTag(number);
    // Centre anchoring puts layers of different sizes on the same middle point, so a smaller one
    // leaves the rim of the one below visible.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 origin = VQScene::getVisibleOrigin();
    const engine::Vec2 centre = VQScene::getVisibleCenter();
    setPosition(engine::Vec2(origin.x + centre.x, origin.y + centre.y));
    auto component = [] { return static_cast<unsigned char>(engine::Random48::shared().nextIndex(255)); };
    const unsigned char r = component();
    const unsigned char g = component();
    const unsigned char b = component();
    addChild(engine::ColorLayer::create(engine::Rgba8{r, g, b, 255}, size.width, size.height));
    engine::TextLabel* label = engine::TextLabel::create(std::to_string(number), "Helvetica", 32 * DevToolsControls::designScale());
    label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    addChild(label);
}
