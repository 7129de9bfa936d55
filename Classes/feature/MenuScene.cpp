/*
 * Turns taps on the native menu into scene changes and registers the scenes those taps open. The
 * resolver ties a button's selector name to a handler, the handler hands a scene id to pushScreen,
 * and the scene manager finds the screen by the factory registered under that id. An id used by a
 * handler therefore needs its counterpart in registerScenes. The back button works on the
 * director's scene stack instead, and picks between popping and replacing by its depth.
 */
#include "feature/MenuScene.h"

#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "engine/director/Director.h"
#include "feature/ConfigScene.h"
#include "feature/GameInformationScene.h"
#include "feature/HelpScene.h"
#include "feature/HistoryScene.h"
#include "feature/PlayerInformationScene.h"
#include "feature/SpecialFavorScene.h"
#include "feature/UnitDictionaryScene.h"

MenuSceneLayer* MenuSceneLayer::create() { return engine::createWith<MenuSceneLayer>(); }

// Pushing keeps the menu on the stack underneath, which is what lets a screen's own back button
// return to it with a plain pop.
void MenuSceneLayer::pushScreen(int sceneId) {
    SceneManager::sharedManager()->push(sceneId, scene_def::FLIP_RIGHT_OVER, kPushSeconds);
}

void MenuSceneLayer::tappedBackButton(engine::RefObject*) {
    // Popping the only scene would stop the director: the hub takes the screen again.
    if (engine::Director::shared().stackDepth() <= 1)
        SceneManager::sharedManager()->replace(scene_def::WEB_SCENE);
    else
        SceneManager::sharedManager()->pop();
}

void MenuSceneLayer::tappedPlayerButton(engine::RefObject*) { pushScreen(scene_def::PLAYER_INFORMATION_SCENE); }
void MenuSceneLayer::tappedHistoryButton(engine::RefObject*) { pushScreen(scene_def::HISTORY_SCENE); }
void MenuSceneLayer::tappedGameButton(engine::RefObject*) { pushScreen(scene_def::GAME_INFORMATION_SCENE); }
void MenuSceneLayer::tappedUnitButton(engine::RefObject*) { pushScreen(scene_def::UNIT_DICTIONARY_SCENE); }
void MenuSceneLayer::tappedConfigButton(engine::RefObject*) { pushScreen(scene_def::CONFIG_SCENE); }
void MenuSceneLayer::tappedSpecialFavorButton(engine::RefObject*) { pushScreen(scene_def::SPECIAL_FAVOR_SCENE); }
void MenuSceneLayer::tappedHelpButton(engine::RefObject*) { pushScreen(scene_def::HELP_SCENE); }

// Looks the name up in a table that pairs each selector with a member function pointer. A new
// button needs its row here, spelled exactly as in the scene file, since an unknown name ends in
// an empty callback.
engine::MenuCallback MenuSceneLayer::onResolveCCBCCMenuItemSelector(engine::RefObject* target,
                                                                    const std::string& name) {
    using Handler = void (MenuSceneLayer::*)(engine::RefObject*);
    struct Selector {
        const char* name;
        Handler handler;
    };
    static const Selector kSelectors[] = {
        {"tappedBackButton", &MenuSceneLayer::tappedBackButton},
        {"tappedPlayerButton", &MenuSceneLayer::tappedPlayerButton},
        {"tappedHistoryButton", &MenuSceneLayer::tappedHistoryButton},
        {"tappedGameButton", &MenuSceneLayer::tappedGameButton},
        {"tappedUnitButton", &MenuSceneLayer::tappedUnitButton},
        {"tappedConfigButton", &MenuSceneLayer::tappedConfigButton},
        {"tappedSpecialFavorButton", &MenuSceneLayer::tappedSpecialFavorButton},
        {"tappedHelpButton", &MenuSceneLayer::tappedHelpButton},
    };
    // The handlers are bound to this layer, so a selector meant for another target is turned down
    // before the names are compared.
    if (target != this) return {};
    for (const Selector& selector : kSelectors)
        if (name == selector.name) return engine::MenuCallback(this, selector.handler);
    return {};
}

engine::ControlCallback MenuSceneLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::Node* MenuSceneBuilderLoader::createNode() { return MenuSceneLayer::create(); }

MenuScene* MenuScene::create() { return engine::createWith<MenuScene>(); }

namespace {

// The lambda captures nothing and builds a new S each time it is called, so registering creates no
// scene. The cast gives the factories of all scene types the same return type, VQScene*.
template <class S>
void registerScene(SceneManager* manager, int sceneId) {
    manager->registerScene(sceneId, [] { return static_cast<VQScene*>(engine::createWith<S>()); });
}

}  // namespace

// Apart from the menu itself, these are the ids the button handlers push. Adding a screen takes a
// registration here, a handler and a row in the selector table.
void MenuScene::registerScenes(SceneManager* manager) {
    registerScene<MenuScene>(manager, scene_def::MENU_SCENE);
    registerScene<PlayerInformationScene>(manager, scene_def::PLAYER_INFORMATION_SCENE);
    registerScene<HistoryScene>(manager, scene_def::HISTORY_SCENE);
    registerScene<GameInformationScene>(manager, scene_def::GAME_INFORMATION_SCENE);
    registerScene<UnitDictionaryScene>(manager, scene_def::UNIT_DICTIONARY_SCENE);
    registerScene<ConfigScene>(manager, scene_def::CONFIG_SCENE);
    registerScene<SpecialFavorScene>(manager, scene_def::SPECIAL_FAVOR_SCENE);
    registerScene<HelpScene>(manager, scene_def::HELP_SCENE);
}
