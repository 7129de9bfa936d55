/*
 * Makes a row in two steps: createWithSize places it, and the labels wait until onEnter because
 * the font name arrives through setFontName in between.
 */
#include "devtools/TestFontNameItem.h"

#include "engine/text/TextLabel.h"

TestFontNameItem* TestFontNameItem::createWithSize(const engine::Rect& rect) {
    TestFontNameItem* item = engine::createWith<TestFontNameItem>();
    if (!item) return nullptr;
    item->setContentSize(rect.size);
    // With a top-left anchor, rect.origin is the row's upper left corner, and the row extends
    // downwards from it.
    item->setAnchorPoint(engine::Vec2(0, 1));
    item->setPosition(rect.origin);
    return item;
}

void TestFontNameItem::onEnter() {
    engine::Layer::onEnter();
    engine::TextLabel* name = engine::TextLabel::create(fontName_, fontName_, kFontSize);
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setPosition(engine::Vec2(0, 50));
    addChild(name);
    engine::TextLabel* sample = engine::TextLabel::create("Test font name item", fontName_, kFontSize);
    sample->setPosition(engine::Vec2(320, 0));
    addChild(sample);
}
