#pragma once

#include <string>

#include "app/framework/VQScene.h"
#include "app/framework/VQSceneChangeLayerInterface.h"

class SceneManager;

// The web hub (scene 3; scene 6 is the same scene in account hand-over mode): the game
// between battles, shown as server pages in one contents layer, GRWebLayer.
class WebScene : public VQScene, public VQSceneChangeLayerInterface {
public:
    // Contents-layer ids of the set-up.
    static constexpr int LAYER_CREATE_WEB = 1;
    static constexpr int LAYER_RUN_WEB = 2;

    // The server path the next entry loads once (then cleared); written by the scenes that
    // hand back to the hub.
    static std::string _accessUrl;
    // Set only while the scene manager makes scene 6; the hub then opens the hand-over page.
    static bool _webTakingOverFlg;

    static WebScene* create();
    bool init() override;

    // Registers scenes 3 and 6 and the hand-over flag with the manager.
    static void registerScenes(SceneManager* manager);

    // Id 1: a new GRWebLayer with the hand-over flag, pushed, then id 2 requested.
    // Id 2: the web layer starts running.
    VQLayer* changeToContentsLayer() override;
    // Each direct child that is a VQLayer first, then the contents layers.
    void suspend() override;
};
