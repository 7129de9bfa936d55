/*
 * Runs the battle scene on test data. init picks the test store before it asks for the start
 * layer, and changeToContentsLayer then leads on to battle creation and the shared test steps.
 */
#include "devtools/TestBattleATScene.h"

#include "battle/BattleSystem.h"
#include "devtools/BattleDebugDataManager.h"
#include "devtools/TestBattleLayer.h"
#include "devtools/TestBattleSceneSteps.h"

TestBattleATScene* TestBattleATScene::create() { return engine::createWith<TestBattleATScene>(); }

bool TestBattleATScene::init() {
    if (!BattleScene::init()) return false;
    TestBattleSceneSteps::useTestStore(BattleDebugDataManager::DEBUG_TYPE_AT);
    changeRunningLayerId(LAYER_START);
    return true;
}

TestBattleATScene::~TestBattleATScene() { BattleSystem::finishBattleScene(getBattleGeneration()); }

VQLayer* TestBattleATScene::createBattleLayer() { return TestBattleLayer::createFromCcbi(); }

VQLayer* TestBattleATScene::changeToContentsLayer() {
    // The start id builds no layer: it requests the next id and returns null.
    if (getRunningLayerId() == LAYER_START) {
        changeRunningLayerId(LAYER_CREATE_BATTLE);
        return nullptr;
    }
    return TestBattleSceneSteps::changeToContentsLayer(this);
}
