/*
 * Builds a scrolling column of font rows in a single pass: init asks the platform for its font
 * names, fills a container with a row for each, and hands that container to a scroll view of the
 * visible size.
 */
#include "devtools/TestFontLayer.h"

#include <string>
#include <vector>

#include "app/framework/VQScene.h"
#include "app/platform/PlatformSupport.h"
#include "devtools/TestFontNameItem.h"
#include "engine/node/ColorLayer.h"
#include "engine/ui/ScrollView.h"

TestFontLayer* TestFontLayer::create() { return engine::createWith<TestFontLayer>(); }

bool TestFontLayer::init() {
    if (!VQLayer::init()) return false;
    const engine::Size visible = VQScene::getVisibleSize();
    setContentSize(visible);
    setPosition(engine::Vec2());

    const std::vector<std::string> fonts = brisel::plugin::PlatformSupport::fontNameList();
    const float width = visible.width - 10;
    // One row more than there are fonts, so a blank row stays at the bottom: 3 fonts give a height
    // of 480, with row tops at 480, 360 and 240.
    const float height = static_cast<float>(fonts.size() + 1) * kRowHeight;
    engine::ColorLayer* container = engine::ColorLayer::create(engine::Rgba8{0, 0, 0, 200}, width, height);
    for (size_t i = 0; i < fonts.size(); ++i) {
        TestFontNameItem* item =
            TestFontNameItem::createWithSize(engine::Rect(0, height - kRowHeight * static_cast<float>(i), width, kRowHeight));
        // The row builds its labels from this name on entering, so the name has to be set before
        // that.
        item->setFontName(fonts[i]);
        container->addChild(item);
    }
    engine::ScrollView* view = engine::ScrollView::create(visible, container);
    view->setDirection(engine::ScrollView::Direction::VERTICAL);
    view->setContentOffset(engine::Vec2());
    addChild(view);
    return true;
}
