/*
 * Steps through two states kept in the running layer id: init shows an empty layer and requests
 * the create state, then changeToContentsLayer swaps in the font list and moves on to the run
 * state.
 */
#include "devtools/TestFontScene.h"

#include "devtools/TestFontLayer.h"

TestFontScene* TestFontScene::create() { return engine::createWith<TestFontScene>(); }

bool TestFontScene::init() {
    if (!VQScene::init()) return false;
    changeRunningLayerId(0);
    VQLayer* empty = VQLayer::create();
    empty->setContentSize(getVisibleSize());
    // This placeholder is what replaceCurrentContentsLayer later exchanges for the font list.
    pushContentsLayer(empty);
    changeRunningLayerId(LAYER_CREATE_FONTS);
    scheduleUpdate();
    return true;
}

VQLayer* TestFontScene::changeToContentsLayer() {
    switch (getRunningLayerId()) {
        case LAYER_CREATE_FONTS: {
            TestFontLayer* layer = createTestFontLayer();
            replaceCurrentContentsLayer(layer);
            // Moving to the run state keeps the next call from building the list again.
            changeRunningLayerId(LAYER_RUN_FONTS);
            return layer;
        }
        case LAYER_RUN_FONTS:
            if (VQLayer* current = getCurrentContentsLayer()) current->setRunning(true);
            return nullptr;
        default:
            return nullptr;
    }
}

TestFontLayer* TestFontScene::createTestFontLayer() { return TestFontLayer::create(); }
