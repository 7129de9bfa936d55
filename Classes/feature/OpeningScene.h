#pragma once

#include <string>

#include "app/framework/SceneDef.h"
#include "app/framework/VQScene.h"
#include "app/framework/VQSceneChangeLayerInterface.h"
#include "app/web/FeatureScenePaths.h"

class SceneManager;

// Scene 17, the opening sequence, opened by the web hub's command "op" with the page to
// load afterwards. It sends no request: its first frame builds the opening layer, its
// second lets it run, and either of the layer's buttons returns to the hub.
class OpeningScene : public VQScene, public VQSceneChangeLayerInterface {
public:
    // The page the web hub opens after the opening.
    inline static std::string& _resultUrl = FeatureScenePaths::forScene(scene_def::OPENING_SCENE);

    static OpeningScene* create();

    // Registers scene 17 with the manager.
    static void registerScenes(SceneManager* manager);

    // Asks for layer 1 and schedules the frame update.
    bool init() override;
    // Id 1 builds and pushes the opening layer and asks for 2; id 2 lets it run.
    VQLayer* changeToContentsLayer() override;
    // Empties the texture cache.
    void onExit() override;
};
