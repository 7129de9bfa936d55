/*
 * Fills the shared scene manager with the game's screens and puts the battle's shared hooks in
 * place. The attention scene is entered here as an id paired with a creator, so registering it
 * builds nothing yet. The other scene classes are handed the manager and enter themselves, which
 * keeps their ids and creators out of this code.
 */
#include "app/launch/GameScenes.h"

#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/screens/AttentionScene.h"
#include "app/screens/DownloadScene.h"
#include "app/screens/MaintenanceScene.h"
#include "app/screens/TitleScene.h"
#include "app/web/WebScene.h"
#include "battle/BattleSystemHousekeeping.h"
#include "battle_view/BattleScene.h"
#include "battle_view/BattleSkeletonStaging.h"
#include "battle_view/BattleTutoScene.h"
#include "battle_view/BattleViewManagerFactory.h"
#include "battle_view/DownloadCharacterLayer.h"
#ifdef VQ_DEV_TOOLS
#include "devtools/DevToolsScenes.h"
#endif
#include "feature/BeginnerMissionScene.h"
#include "feature/EquipMakeScene.h"
#include "feature/EquipRefineScene.h"
#include "feature/EventSummaryScene.h"
#include "feature/GachaScene.h"
#include "feature/MenuScene.h"
#include "feature/OpeningScene.h"
#include "feature/SpeakScene.h"
#include "feature/UnitEvolutionScene.h"
#include "feature/UnitMixScene.h"
#include "result/BattleResultScene.h"

void GameScenes::installSubsystems() {
    BattleSystemHousekeeping::installShared();
    BattleViewManagerFactory::installShared();
    BattleSkeletonStaging::installShared();
}

void GameScenes::registerAll() {
    SceneManager* scenes = SceneManager::sharedManager();
    // The cast makes the lambda return the base pointer; without it the return type would be
    // AttentionScene*.
    scenes->registerScene(scene_def::ATTENTION_SCENE, [] { return static_cast<VQScene*>(AttentionScene::create()); });
    TitleScene::registerScenes(scenes);
    DownloadScene::registerScenes(scenes);
    // This layer is not handed the manager: it installs a creator of its own instead of
    // registering scenes.
    DownloadCharacterLayer::installCreator();
    MaintenanceScene::registerScenes(scenes);
    WebScene::registerScenes(scenes);
    BattleScene::registerScenes(scenes);
    BattleTutoScene::registerScenes(scenes);
    BattleResultScene::registerScenes(scenes);
    OpeningScene::registerScenes(scenes);
    GachaScene::registerScenes(scenes);
    SpeakScene::registerScenes(scenes);
    EventSummaryScene::registerScenes(scenes);
    EquipRefineScene::registerScenes(scenes);
    EquipMakeScene::registerScenes(scenes);
    UnitMixScene::registerScenes(scenes);
    UnitEvolutionScene::registerScenes(scenes);
    BeginnerMissionScene::registerScenes(scenes);
    MenuScene::registerScenes(scenes);
#ifdef VQ_DEV_TOOLS
    // The same switch guards the include of this class, so the two guards must change together.
    DevToolsScenes::registerScenes(scenes);
#endif
}
