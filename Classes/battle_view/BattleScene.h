#pragma once

#include "app/framework/VQScene.h"
#include "app/framework/VQSceneChangeLayerInterface.h"

class SceneManager;

// Scene 7, a battle. It prepares a fresh battle system, shows the neutral background and on
// its first frame puts the root layer read from its scene file over it; the root runs the
// battle from the third frame on. Leaving destroys the battle system it made, puts the play
// speed back to normal and empties the picture and font caches.
//
// Contents-layer ids: 1 asks for 2; 2 and 4 mark the current layer running; 3 builds the
// root layer and asks for 4.
class BattleScene : public VQScene, public VQSceneChangeLayerInterface {
public:
    static constexpr int LAYER_START = 1;
    static constexpr int LAYER_RUN = 2;
    static constexpr int LAYER_CREATE_BATTLE = 3;
    static constexpr int LAYER_RUN_BATTLE = 4;
    static constexpr const char* kBackground = "bg.jpg";

    static BattleScene* create();
    bool init() override;
    // Registers scene 7 with the manager.
    static void registerScenes(SceneManager* manager);

    VQLayer* changeToContentsLayer() override;
    // A hook for the battle scenes built on this one; here it does nothing.
    virtual BattleScene* initBattleData();
    // The root layer of id 3; null when its scene file yields none.
    virtual VQLayer* createBattleLayer();

    void onEnter() override;
    void onExitTransitionDidStart() override;

    // The battle system this scene made; the exit destroys that one only.
    unsigned getBattleGeneration() const { return generation_; }

private:
    unsigned generation_ = 0;
};
