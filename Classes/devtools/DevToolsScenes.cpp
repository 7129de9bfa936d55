/*
 * Connects the developer scenes to the app by handing SceneManager a creator function for each
 * scene id. No scene is built here: one comes into being when its creator is called.
 * registerScenes has to run before one of these ids is opened, since DebugSceneLayer pushes its
 * test scenes by id alone. It also sets up the character viewer and the title's debug menu, which
 * are layers and have no scene id in this list.
 */
#include "devtools/DevToolsScenes.h"

#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/data/DebugSwitches.h"
#include "app/screens/TitleScene.h"
#include "devtools/DebugConfigScene.h"
#include "devtools/DebugScene.h"
#include "devtools/TitleDebugMenuLayer.h"
#include "devtools/DebugDlScene.h"
#include "devtools/LocalIpScene.h"
#include "devtools/ScrollScene.h"
#include "devtools/TestBattleCharacterMainLayer.h"
#include "devtools/TestBattleCharacterScene.h"
#include "devtools/TestBattleATScene.h"
#include "devtools/TestBattleBGScene.h"
#include "devtools/TestBattleBossScene.h"
#include "devtools/TestBattleScene.h"
#include "devtools/TestCCBuilderScene.h"
#include "devtools/TestFontScene.h"
#include "devtools/TestLayerScene.h"
#include "devtools/TestLoadingScene.h"
#include "devtools/TestScene.h"
#include "devtools/TestSoundScene.h"

namespace {

// Makes a creator for a scene class with a static create(). The lambda captures nothing, so it
// depends on no object that could be gone when it is called, and the cast gives every creator the
// same VQScene* return type.
template <class T>
SceneManager::SceneCreator creatorOf() {
    return [] { return static_cast<VQScene*>(T::create()); };
}

}  // namespace

// manager must not be null. The debug switches are asked once, during this call, so a later change
// of theirs neither adds nor removes the title's menu.
void DevToolsScenes::registerScenes(SceneManager* manager) {
    manager->registerScene(scene_def::DEBUG_SCENE, creatorOf<DebugScene>());
    manager->registerScene(scene_def::DEBUG_CONFIG_SCENE, creatorOf<DebugConfigScene>());
    manager->registerScene(scene_def::TEST_SCENE, creatorOf<TestScene>());
    manager->registerScene(scene_def::TEST_LAYER_SCENE, creatorOf<TestLayerScene>());
    manager->registerScene(scene_def::TEST_SOUND_SCENE, creatorOf<TestSoundScene>());
    manager->registerScene(scene_def::TEST_FONT_SCENE, creatorOf<TestFontScene>());
    manager->registerScene(scene_def::SCROLL_SCENE, creatorOf<ScrollScene>());
    manager->registerScene(scene_def::TEST_CCBUILDER_SCENE, creatorOf<TestCCBuilderScene>());
    manager->registerScene(scene_def::TEST_LOADING_SCENE, creatorOf<TestLoadingScene>());
    manager->registerScene(scene_def::LOCAL_IP_SCENE, creatorOf<LocalIpScene>());
    manager->registerScene(scene_def::DEBUG_DL_SCENE, creatorOf<DebugDlScene>());
    manager->registerScene(scene_def::TEST_BATTLE_SCENE, creatorOf<TestBattleScene>());
    manager->registerScene(scene_def::TEST_BATTLE_BOSS_SCENE, creatorOf<TestBattleBossScene>());
    manager->registerScene(scene_def::TEST_BATTLE_AT_SCENE, creatorOf<TestBattleATScene>());
    manager->registerScene(scene_def::TEST_BATTLE_BG_SCENE, creatorOf<TestBattleBGScene>());
    manager->registerScene(scene_def::TEST_BATTLE_CHARACTER_SCENE, creatorOf<TestBattleCharacterScene>());
    // The character viewer's screen, added by the test battle root layer.
    TestBattleCharacterMainLayer::installFactory();
    // The title's developer menu exists only where the switches are honoured.
    if (DebugSwitches::honoured())
        TitleScene::setDebugMenuCreator([] { return static_cast<VQLayer*>(TitleDebugMenuLayer::create()); });
}
