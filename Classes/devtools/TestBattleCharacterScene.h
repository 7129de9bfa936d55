#pragma once

#include "app/framework/VQScene.h"
#include "app/framework/VQSceneChangeLayerInterface.h"

// Scene 32, the character and motion viewer. It runs the test battle frame with the debug
// store of type 2: an empty first contents layer, then (id 1) the data-setting layer that
// fetches the character master behind the platform indicator, then (id 3) the test battle
// root, which starts the battle and shows only the stage with the viewer's screen on it.
// Leaving destroys the battle system it made, and only that one.
class TestBattleCharacterScene : public VQScene, public VQSceneChangeLayerInterface {
public:
    static constexpr int LAYER_CREATE_DATA_SETTING = 1;
    static constexpr int LAYER_RUN_DATA_SETTING = 2;
    static constexpr int LAYER_CREATE_BATTLE = 3;
    static constexpr int LAYER_RUN_BATTLE = 4;

    static TestBattleCharacterScene* create();
    bool init() override;

    VQLayer* changeToContentsLayer() override;
    void onExitTransitionDidStart() override;

    // The battle system this scene made; its exit destroys that one only.
    unsigned getBattleGeneration() const { return generation_; }

private:
    unsigned generation_ = 0;
};
