/*
 * Builds the scene around the one layer read from its scene file. The reply sits in a static slot
 * because it arrives before this scene exists; the layer reads it from there when it is entered.
 */
#include "app/screens/MaintenanceScene.h"

#include "app/data/VQJSON.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/screens/MaintenanceLayer.h"
#include "engine/testing/EngineTestEnv.h"

VQJSON* MaintenanceScene::_downloadJson = nullptr;

MaintenanceScene* MaintenanceScene::create() { return engine::createWith<MaintenanceScene>(); }

bool MaintenanceScene::init() {
    if (!VQScene::init()) return false;
    pushContentsLayer(MaintenanceLayer::createFromCcbi());
    return true;
}

void MaintenanceScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::MAINTENANCE_SCENE,
                           [] { return static_cast<VQScene*>(MaintenanceScene::create()); });
}

void MaintenanceScene::setDownloadJsonList(VQJSON* json) {
    // Registered once, on the first call; the reset clears the slot through this same function,
    // which by then skips the registration.
    static bool registered = [] {
        engine::registerTestReset("MaintenanceScene", [] { setDownloadJsonList(nullptr); });
        return true;
    }();
    (void)registered;
    engine::assignRetained(_downloadJson, json);
}
