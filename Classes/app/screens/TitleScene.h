#pragma once

#include <functional>

#include "app/framework/VQScene.h"
#include "app/framework/VQSceneChangeLayerInterface.h"

class SceneManager;

// Scene 2, the title. Its contents layers are built step by step through the layer-change
// hook: id 1 asks for 2, id 2 pushes the title layer and asks for 3, id 3 lets it run. The
// developer menu comes in as id 4 (running as id 5) and leaves as id 6. Leaving the stage
// empties the texture cache.
class TitleScene : public VQScene, public VQSceneChangeLayerInterface {
public:
    static constexpr int LAYER_START = 1;
    static constexpr int LAYER_CREATE_TITLE = 2;
    static constexpr int LAYER_RUN_TITLE = 3;
    static constexpr int LAYER_CREATE_DEBUG_MENU = 4;
    static constexpr int LAYER_RUN_DEBUG_MENU = 5;
    static constexpr int LAYER_CLOSE_DEBUG_MENU = 6;

    // Makes the developer menu layer of id 4; none until the developer tools install one.
    using DebugMenuCreator = std::function<VQLayer*()>;

    static TitleScene* create();
    bool init() override;

    // Registers scene 2 with the manager.
    static void registerScenes(SceneManager* manager);
    static void setDebugMenuCreator(DebugMenuCreator creator);
    // A development build installed the developer menu.
    static bool hasDebugMenuCreator();

    VQLayer* changeToContentsLayer() override;
    void onExit() override;
};
