/*
 * Builds the scene around the one layer read from its scene file, and keeps the last version-list
 * reply in a static slot so that it outlives the layer that received it.
 */
#include "app/screens/DownloadScene.h"

#include "app/data/VQJSON.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/screens/DownloadLayer.h"
#include "app/server/BattleHousekeeping.h"
#include "engine/testing/EngineTestEnv.h"

VQJSON* DownloadScene::_downloadJson = nullptr;

DownloadScene* DownloadScene::create() { return engine::createWith<DownloadScene>(); }

bool DownloadScene::init() {
    if (!VQScene::init()) return false;
    BattleHousekeeping::shared().setupAttackTypeConfigs();
    pushContentsLayer(DownloadLayer::createFromCcbi());
    return true;
}

void DownloadScene::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::DOWNLOAD_SCENE, [] { return static_cast<VQScene*>(DownloadScene::create()); });
}

void DownloadScene::setDownloadList(VQJSON* json) {
    // The initializer runs on the first call alone; the reset's own call finds it done and just
    // drops the reply.
    static bool registered = [] {
        engine::registerTestReset("DownloadScene", [] { setDownloadList(nullptr); });
        return true;
    }();
    (void)registered;
    engine::assignRetained(_downloadJson, json);
}
