#include "app/launch/GameScenes.h"

#include "app/screens/AttentionScene.h"
#include "app/screens/DownloadScene.h"
#include "app/screens/MaintenanceScene.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/screens/TitleScene.h"
#include "app/web/WebScene.h"
#include "result/BattleResultScene.h"

void GameScenes::registerAll() {
    SceneManager* scenes = SceneManager::sharedManager();
    scenes->registerScene(scene_def::ATTENTION_SCENE, [] { return static_cast<VQScene*>(AttentionScene::create()); });
    TitleScene::registerScenes(scenes);
    DownloadScene::registerScenes(scenes);
    MaintenanceScene::registerScenes(scenes);
    WebScene::registerScenes(scenes);
    BattleResultScene::registerScenes(scenes);
}
