/*
 * Fills the scene manager's table at launch: one creator is registered directly here, and the
 * other screens register their own.
 */
#include "app/GameScenes.h"

#include "app/AttentionScene.h"
#include "app/SceneDef.h"
#include "app/SceneManager.h"
#include "app/TitleScene.h"
#include "app/WebScene.h"
#include "result/BattleResultScene.h"

void GameScenes::registerAll() {
    SceneManager* scenes = SceneManager::sharedManager();
    // The cast fixes the lambda's return type as VQScene*, the base type, rather than
    // AttentionScene*.
    scenes->registerScene(scene_def::ATTENTION_SCENE, [] { return static_cast<VQScene*>(AttentionScene::create()); });
    TitleScene::registerScenes(scenes);
    WebScene::registerScenes(scenes);
    BattleResultScene::registerScenes(scenes);
}
