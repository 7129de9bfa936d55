#include "app/screens/MaintenanceScene.h"

#include "app/data/VQJSON.h"
#include "engine/testing/EngineTestEnv.h"

VQJSON* MaintenanceScene::_downloadJson = nullptr;

void MaintenanceScene::setDownloadJsonList(VQJSON* json) {
    static bool registered = [] {
        engine::registerTestReset("MaintenanceScene", [] { setDownloadJsonList(nullptr); });
        return true;
    }();
    (void)registered;
    engine::assignRetained(_downloadJson, json);
}
