/*
 * Lays out a list of sound records as a grid of tiles inside a scroll view and feeds frame time to
 * the audio manager while the layer is on stage. The scene fills the layer through setupWithData
 * before showing it. Entering then silences what was playing and starts the per-frame update, and
 * leaving stops that update.
 */
#include "devtools/TestSoundLayer.h"

#include "app/framework/VQScene.h"
#include "app/sound/AudioManager.h"
#include "devtools/TestSoundItem.h"
#include "engine/node/ColorLayer.h"
#include "engine/ui/ScrollView.h"

TestSoundLayer* TestSoundLayer::create() { return engine::createWith<TestSoundLayer>(); }

void TestSoundLayer::setupWithData(const std::vector<TestSoundData>& list) {
    if (list.empty()) return;
    const engine::Size visible = VQScene::getVisibleSize();
    setContentSize(visible);
    setPosition(engine::Vec2());

    const float tileWidth = visible.width * 0.25f - 10;
    // Five records give 5 / 4 + 1 = 2 rows and a height of 200; the fifth, index 4, lands at x 0,
    // y 200 - 100 = 100, since y counts down from the top.
    const int rows = static_cast<int>(list.size()) / kColumns + 1;
    const float height = kTileHeight * static_cast<float>(rows);
    engine::ColorLayer* container =
        engine::ColorLayer::create(engine::Rgba8{0, 255, 0, 200}, tileWidth * kColumns, height);
    for (size_t i = 0; i < list.size(); ++i) {
        const float x = tileWidth * static_cast<float>(i % kColumns);
        const float y = height - kTileHeight * static_cast<float>(i / kColumns);
        // A tile that could not be created leaves its cell empty; the others keep their places.
        if (TestSoundItem* item = createItem(list[i], engine::Rect(x, y, tileWidth, kTileHeight))) {
            container->addChild(item);
            items_.push_back(item);
        }
    }
    scrollView_ = engine::ScrollView::create(visible, container);
    scrollView_->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView_->setContentOffset(engine::Vec2());
    scrollView_->setPosition(engine::Vec2());
    addChild(scrollView_);
}

TestSoundItem* TestSoundLayer::createItem(const TestSoundData& data, const engine::Rect& rect) {
    TestSoundItem* item = TestSoundItem::create();
    if (item) item->setupWithData(data, rect);
    return item;
}

void TestSoundLayer::onEnter() {
    VQLayer::onEnter();
    AudioManager::sharedManager()->stopEffect();
    AudioManager::sharedManager()->stopBgm();
    scheduleUpdate();
}

void TestSoundLayer::update(float dt) { AudioManager::sharedManager()->update(dt); }

void TestSoundLayer::onExit() {
    unscheduleUpdate();
    VQLayer::onExit();
}
