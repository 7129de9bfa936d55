/*
 * Plays the command test in the real battle scene. Init puts the battle system on the debug store
 * before the first contents layer is asked for, the start id shows the layer that loads the test
 * data, and every other id goes to the shared steps.
 */
#include "devtools/TestBattleScene.h"

#include "battle/BattleSystem.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/TestBattleDataSettingLayer.h"
#include "devtools/TestBattleLayer.h"
#include "devtools/TestBattleSceneSteps.h"

TestBattleScene* TestBattleScene::create() { return engine::createWith<TestBattleScene>(); }

bool TestBattleScene::init() {
    if (!BattleScene::init()) return false;
    TestBattleSceneSteps::useTestStore(BattleDebugDataManager::DEBUG_TYPE_COMMAND);
    changeRunningLayerId(LAYER_START);
    return true;
}

TestBattleScene::~TestBattleScene() { BattleSystem::finishBattleScene(getBattleGeneration()); }

VQLayer* TestBattleScene::createBattleLayer() { return TestBattleLayer::createFromCcbi(); }

VQLayer* TestBattleScene::changeToContentsLayer() {
    switch (getRunningLayerId()) {
        case LAYER_START: {
            TestBattleDataSettingLayer* layer = TestBattleDataSettingLayer::create();
            if (layer) {
                pushContentsLayer(layer);
                layer->setupForTestData();
            }
            // Asked for even when no layer was made, so the start step is not repeated.
            changeRunningLayerId(LAYER_RUN);
            return layer;
        }
        default: return TestBattleSceneSteps::changeToContentsLayer(this);
    }
}
