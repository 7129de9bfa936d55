#pragma once

#include "battle_view/BattleScene.h"

// Scene 34, the active-time gauge test: the real battle scene on the test battles' store
// (type 4) with the test root layer, which adds the gauge panel once the battle runs.
class TestBattleATScene : public BattleScene {
public:
    static TestBattleATScene* create();
    bool init() override;
    // Destroys only the battle system this scene made.
    ~TestBattleATScene() override;

    // Id 1 asks for id 3 at once; 2, 3 and 4 as every test battle scene.
    VQLayer* changeToContentsLayer() override;
    VQLayer* createBattleLayer() override;
};
