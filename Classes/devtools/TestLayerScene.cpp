/*
 * Exercises a scene's stack of contents layers from three footer buttons. The shared state is
 * counter_: it supplies the number and tag of a new layer, and currentSize uses it to find the
 * present layer and so derive the next size. init fills the background, header and footer, wires
 * the buttons, and then pushes the first layer through the same handler that a tap uses.
 */
#include "devtools/TestLayerScene.h"

#include "app/framework/SceneManager.h"
#include "devtools/DevToolsControls.h"
#include "devtools/TestLayerLayer.h"
#include "engine/node/ColorLayer.h"
#include "engine/node/Layer.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlEvent.h"

TestLayerScene* TestLayerScene::create() { return engine::createWith<TestLayerScene>(); }

bool TestLayerScene::init() {
    if (!VQScene::init()) return false;
    counter_ = 0;
    const auto upInside = engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE);
    const engine::Size background = getBackgroundLayer()->getContentSize();
    getBackgroundLayer()->addChild(
        engine::ColorLayer::create(engine::Rgba8{40, 40, 40, 255}, background.width, background.height));

    const engine::Rect header = getHeaderLayerRect();
    getHeaderLayer()->addChild(engine::ColorLayer::create(engine::Rgba8{0, 0, 128, 255}, header.size.width,
                                                          header.size.height));
    engine::TextLabel* title = engine::TextLabel::create("Header", "Helvetica-Bold", 32 * DevToolsControls::designScale());
    title->enableStroke(engine::colors::black, 2);
    title->setPosition(engine::Vec2(header.size.width / 2, header.size.height / 2));
    getHeaderLayer()->addChild(title);
    engine::Button* back = engine::Button::create("Back", "Helvetica-Bold", 24 * DevToolsControls::designScale());
    back->setAnchorPoint(engine::Vec2(1, 0.5f));
    back->setPosition(engine::Vec2(header.size.width, header.size.height / 2));
    back->addTarget(this, &TestLayerScene::touchUpBackButton, upInside);
    getHeaderLayer()->addChild(back);

    const engine::Rect footer = getFooterLayerRect();
    getFooterLayer()->addChild(engine::ColorLayer::create(engine::Rgba8{0, 128, 0, 255}, footer.size.width,
                                                          footer.size.height));
    struct Entry {
        const char* title;
        void (TestLayerScene::*action)(engine::RefObject*, engine::ControlEvent);
    };
    // Laid out from right to left, so "pop" ends up rightmost and "push" leftmost.
    const Entry entries[] = {{"pop", &TestLayerScene::touchUpPopButton},
                             {"replace", &TestLayerScene::touchUpReplaceButton},
                             {"push", &TestLayerScene::touchUpPushButton}};
    float right = footer.size.width - 20;
    for (const Entry& entry : entries) {
        engine::Button* button = engine::Button::create(entry.title, "Helvetica", 24 * DevToolsControls::designScale());
        button->setAnchorPoint(engine::Vec2(1, 0.5f));
        button->setPosition(engine::Vec2(right, footer.size.height / 2));
        button->addTarget(this, entry.action, upInside);
        getFooterLayer()->addChild(button);
        // The next button's right edge is this one's left edge. With a footer 640 wide and buttons
        // 50 wide, the right edges fall at 620, 570 and 520.
        right -= button->getContentSize().width;
    }
    // The handler ignores its arguments, so a null sender is fine here. It raises the counter from
    // 0 to 1 and makes the first layer 95 % of the background's size.
    touchUpPushButton(nullptr, engine::ControlEvent::TOUCH_UP_INSIDE);
    return true;
}

// The type check keeps some other child that happens to carry the same tag from being measured; in
// that case, or with no match, the background's size is the answer.
engine::Size TestLayerScene::currentSize() const {
    if (engine::Node* current = getContentsLayer()->getChildByTag(counter_))
        if (dynamic_cast<TestLayerLayer*>(current)) return current->getContentSize();
    return getBackgroundLayer()->getContentSize();
}

void TestLayerScene::touchUpBackButton(engine::RefObject* /*sender*/, engine::ControlEvent /*event*/) {
    SceneManager::sharedManager()->pop();
}

// The counter stops at 1, whereas popContentsLayer is called on every tap.
void TestLayerScene::touchUpPopButton(engine::RefObject* /*sender*/, engine::ControlEvent /*event*/) {
    if (counter_ > 1) --counter_;
    popContentsLayer();
}

void TestLayerScene::touchUpPushButton(engine::RefObject* /*sender*/, engine::ControlEvent /*event*/) {
    // Read before the counter goes up, because currentSize searches by the old number. Starting
    // from a background 1000 wide, the pushes are 950 and then 902.5 wide.
    const engine::Size size = currentSize();
    ++counter_;
    TestLayerLayer* layer = TestLayerLayer::create();
    layer->setup(counter_, engine::Size(size.width * 0.95f, size.height * 0.95f));
    pushContentsLayer(layer);
}

// Number and size are carried over from the current layer, so repeated replacing does not shrink
// it; the colour is drawn afresh.
void TestLayerScene::touchUpReplaceButton(engine::RefObject* /*sender*/, engine::ControlEvent /*event*/) {
    const engine::Size size = currentSize();
    TestLayerLayer* layer = TestLayerLayer::create();
    layer->setup(counter_, size);
    replaceCurrentContentsLayer(layer);
}
