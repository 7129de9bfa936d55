/*
 * Takes a test battle scene from loaded data to a running battle, one step for each layer id.
 * Making the root asks for the next id, whose step then sets that root running.
 */
#include "devtools/TestBattleSceneSteps.h"

#include "battle/BattleSystem.h"
#include "battle_view/BattleLayer.h"
#include "battle_view/BattleScene.h"
#include "devtools/BattleDebugDataManager.h"

VQLayer* TestBattleSceneSteps::changeToContentsLayer(BattleScene* scene) {
    switch (scene->getRunningLayerId()) {
        case BattleScene::LAYER_RUN:
        case BattleScene::LAYER_RUN_BATTLE:
            if (VQLayer* current = scene->getCurrentContentsLayer()) current->setRunning(true);
            return nullptr;
        case BattleScene::LAYER_CREATE_BATTLE: {
            VQLayer* root = scene->createBattleLayer();
            if (root) {
                scene->replaceCurrentContentsLayer(root);
                // Done after the root has replaced the contents.
                if (auto* battleRoot = dynamic_cast<BattleLayer*>(root)) battleRoot->setupForInit();
            }
            scene->changeRunningLayerId(BattleScene::LAYER_RUN_BATTLE);
            return root;
        }
        default: return nullptr;
    }
}

void TestBattleSceneSteps::useTestStore(int debugType) {
    BattleSystem* system = BattleSystem::sharedSystem();
    // Must precede the cast: the debug type can be set only once the debug store is the current
    // one.
    system->changeManagerToDebug();
    if (auto* store = dynamic_cast<BattleDebugDataManager*>(system->getDataManager())) store->setDebugType(debugType);
}
