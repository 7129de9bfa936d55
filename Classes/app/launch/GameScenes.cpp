#include "app/launch/GameScenes.h"

#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/screens/AttentionScene.h"
#include "app/screens/DownloadScene.h"
#include "app/screens/MaintenanceScene.h"
#include "app/screens/TitleScene.h"
#include "app/web/WebScene.h"
#include "battle/BattleSystemHousekeeping.h"
#include "battle_view/BattleViewManagerFactory.h"
#ifdef VQ_DEV_TOOLS
#include "devtools/DevToolsScenes.h"
#endif
#include "feature/EventSummaryScene.h"
#include "feature/GachaScene.h"
#include "feature/OpeningScene.h"
#include "feature/SpeakScene.h"
#include "result/BattleResultScene.h"

void GameScenes::installSubsystems() {
    BattleSystemHousekeeping::installShared();
    BattleViewManagerFactory::installShared();
}

void GameScenes::registerAll() {
    SceneManager* scenes = SceneManager::sharedManager();
    scenes->registerScene(scene_def::ATTENTION_SCENE, [] { return static_cast<VQScene*>(AttentionScene::create()); });
    TitleScene::registerScenes(scenes);
    DownloadScene::registerScenes(scenes);
    MaintenanceScene::registerScenes(scenes);
    WebScene::registerScenes(scenes);
    BattleResultScene::registerScenes(scenes);
    OpeningScene::registerScenes(scenes);
    GachaScene::registerScenes(scenes);
    SpeakScene::registerScenes(scenes);
    EventSummaryScene::registerScenes(scenes);
#ifdef VQ_DEV_TOOLS
    DevToolsScenes::registerScenes(scenes);
#endif
}
