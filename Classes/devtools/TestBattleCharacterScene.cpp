/*
 * Drives the character test as a small state machine on the running layer id. init puts up an
 * empty layer and sets id 1; changeToContentsLayer answers ids 1 and 3 by building a layer, then
 * moves to the waiting ids 2 and 4. The step from 2 to 3 comes from the data-setting layer when
 * its request completes.
 */
#include "devtools/TestBattleCharacterScene.h"

#include "app/framework/VQLayer.h"
#include "app/platform/Loading.h"
#include "battle/BattleSystem.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/TestBattleDataSettingLayer.h"
#include "devtools/TestBattleLayer.h"

TestBattleCharacterScene* TestBattleCharacterScene::create() { return engine::createWith<TestBattleCharacterScene>(); }

bool TestBattleCharacterScene::init() {
    if (!VQScene::init()) return false;
    changeRunningLayerId(0);
    BattleSystem* system = BattleSystem::sharedSystem();
    generation_ = system->getGeneration();
    VQLayer* empty = VQLayer::create();
    if (empty) {
        empty->setContentSize(getVisibleSize());
        empty->setPosition(getVisibleOrigin());
        pushContentsLayer(empty);
    }
    system->changeManagerToDebug();
    // The type must be set before id 1 builds the data-setting layer, which picks the master to
    // fetch by it. With any other store the cast gives null and no type is set.
    if (auto* store = dynamic_cast<BattleDebugDataManager*>(system->getDataManager()))
        store->setDebugType(BattleDebugDataManager::DEBUG_TYPE_CHARACTER);
    changeRunningLayerId(LAYER_CREATE_DATA_SETTING);
    scheduleUpdate();
    return true;
}

VQLayer* TestBattleCharacterScene::changeToContentsLayer() {
    switch (getRunningLayerId()) {
        case LAYER_CREATE_DATA_SETTING: {
            TestBattleDataSettingLayer* layer = TestBattleDataSettingLayer::create();
            if (layer) {
                pushContentsLayer(layer);
                layer->setupForTestData();
            }
            // The battle root layer's entry takes it down again.
            Loading::show();
            // Moving the id on keeps a later call from building and pushing a second data-setting
            // layer.
            changeRunningLayerId(LAYER_RUN_DATA_SETTING);
            return layer;
        }
        case LAYER_CREATE_BATTLE: {
            TestBattleLayer* root = TestBattleLayer::createFromCcbi();
            if (root) {
                replaceCurrentContentsLayer(root);
                root->setupForInit();
            }
            changeRunningLayerId(LAYER_RUN_BATTLE);
            return root;
        }
        case LAYER_RUN_DATA_SETTING:
        case LAYER_RUN_BATTLE:
            // The waiting ids build nothing: the current layer is marked running, and null tells
            // the caller there is no new one.
            if (VQLayer* current = getCurrentContentsLayer()) current->setRunning(true);
            return nullptr;
        default: return nullptr;
    }
}

void TestBattleCharacterScene::onExitTransitionDidStart() {
    VQScene::onExitTransitionDidStart();
    unscheduleUpdate();
    // A later scene may have made the system in use now: only this scene's is destroyed.
    BattleSystem::finishBattleScene(generation_);
}
