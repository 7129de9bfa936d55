#pragma once

#include <string>

#include "app/framework/VQLayer.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "feature/FileLayerScene.h"

class SceneManager;

// The native menu's layer, from "ccbi/menu/MenuSceneLayer.ccbi": seven buttons push the
// information screens (10 to 16) over the menu with a 0.5 s flip; back pops the menu, or,
// when it is the only scene (the web hub replaced itself by it), returns to the hub.
class MenuSceneLayer : public VQLayer, public engine::SelectorResolver {
public:
    static constexpr const char* kClassName = "MenuSceneLayer";
    static constexpr const char* kFile = "ccbi/menu/MenuSceneLayer.ccbi";
    static constexpr float kPushSeconds = 0.5f;

    static MenuSceneLayer* create();

    void tappedBackButton(engine::RefObject* sender);
    void tappedPlayerButton(engine::RefObject* sender);
    void tappedHistoryButton(engine::RefObject* sender);
    void tappedGameButton(engine::RefObject* sender);
    void tappedUnitButton(engine::RefObject* sender);
    void tappedConfigButton(engine::RefObject* sender);
    void tappedSpecialFavorButton(engine::RefObject* sender);
    void tappedHelpButton(engine::RefObject* sender);

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;

private:
    static void pushScreen(int sceneId);
};

class MenuSceneBuilderLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override;
};

// Scene 9, the native menu, which the web hub opens on a script message of its page.
class MenuScene : public FileLayerScene<MenuSceneLayer, MenuSceneBuilderLoader> {
public:
    static MenuScene* create();
    // Registers the menu (9) and the seven information screens (10 to 16).
    static void registerScenes(SceneManager* manager);
};
