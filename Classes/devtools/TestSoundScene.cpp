/*
 * Runs the sound test as a small state machine over the running layer id. A create id makes
 * changeToContentsLayer build the menu, effect or music layer, swap it in for the current one and
 * move on to the matching run id, under which later calls just set the current layer running. Both
 * sound layers take their records from the mapping file, which is read again whenever one is
 * built.
 */
#include "devtools/TestSoundScene.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/data/ResourcesManager.h"
#include "devtools/TestSoundCategorySelectLayer.h"
#include "devtools/TestSoundLayer.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Plist.h"

TestSoundScene* TestSoundScene::create() { return engine::createWith<TestSoundScene>(); }

bool TestSoundScene::init() {
    if (!VQScene::init()) return false;
    VQLayer* empty = VQLayer::create();
    empty->setContentSize(getVisibleSize());
    empty->setPosition(getVisibleOrigin());
    // The empty layer goes in first so that the menu, requested next through its create id, has a
    // current layer to replace.
    pushContentsLayer(empty);
    changeRunningLayerId(LAYER_CREATE_MENU);
    scheduleUpdate();
    return true;
}

void TestSoundScene::onExit() {
    unscheduleUpdate();
    VQScene::onExit();
}

VQLayer* TestSoundScene::changeToContentsLayer() {
    VQLayer* layer = nullptr;
    int next = 0;
    switch (getRunningLayerId()) {
        case LAYER_CREATE_MENU:
            layer = TestSoundCategorySelectLayer::create();
            next = LAYER_RUN_MENU;
            break;
        case LAYER_CREATE_SE:
            layer = createTestSELayer();
            next = LAYER_RUN_SE;
            break;
        case LAYER_CREATE_BGM:
            layer = createTestBGMLayer();
            next = LAYER_RUN_BGM;
            break;
        case LAYER_RUN_MENU:
        case LAYER_RUN_SE:
        case LAYER_RUN_BGM:
            if (VQLayer* current = getCurrentContentsLayer()) current->setRunning(true);
            return nullptr;
        default:
            return nullptr;
    }
    replaceCurrentContentsLayer(layer);
    // Without this step the next call would build the same layer again.
    changeRunningLayerId(next);
    return layer;
}

std::vector<TestSoundData> TestSoundScene::loadSoundDataByType(int type) {
    std::vector<TestSoundData> list;
    engine::RefDict* mapping = engine::Plist::dictFromFile(ResourcesManager::makeFileUrl("sounds", "mapping.plist"));
    if (!mapping) return list;
    std::vector<std::string> keys;
    // Values that are not text are dropped here; the static_cast below relies on it.
    for (const std::string& key : mapping->keys())
        if (dynamic_cast<engine::StringValue*>(mapping->get(key))) keys.push_back(key);
    // This is text order, so key "10" comes before key "9".
    std::sort(keys.begin(), keys.end());
    const std::string filter = type == TestSoundData::TYPE_BGM ? "/bgm/" : "/se/";
    for (const std::string& key : keys) {
        const std::string& path = static_cast<engine::StringValue*>(mapping->get(key))->value();
        if (path.find(filter) == std::string::npos) continue;
        // A key without leading digits gives 0 and "12a" gives 12; the clamp keeps a huge number
        // within int before the cast.
        const long number = std::clamp(std::strtol(key.c_str(), nullptr, 10), -2147483647L, 2147483647L);
        list.emplace_back(static_cast<int>(number), path, type);
    }
    // Added even when no path matched, so a readable mapping yields at least the way back.
    list.push_back(TestSoundData::back(type));
    return list;
}

TestSoundLayer* TestSoundScene::createTestSELayer() {
    TestSoundLayer* layer = TestSoundLayer::create();
    layer->setupWithData(loadSoundDataByType(TestSoundData::TYPE_SE));
    return layer;
}

TestSoundLayer* TestSoundScene::createTestBGMLayer() {
    TestSoundLayer* layer = TestSoundLayer::create();
    layer->setupWithData(loadSoundDataByType(TestSoundData::TYPE_BGM));
    return layer;
}
