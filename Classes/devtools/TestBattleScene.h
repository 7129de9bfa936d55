#pragma once

#include "battle_view/BattleScene.h"

// Scene 31, the command test: the real battle scene on the test battles' store (type 1).
// Id 1 fetches the test command master behind the data-setting layer, id 3 puts the test
// root layer over the background and starts the battle.
class TestBattleScene : public BattleScene {
public:
    static TestBattleScene* create();
    bool init() override;
    // Destroys only the battle system this scene made.
    ~TestBattleScene() override;

    VQLayer* changeToContentsLayer() override;
    VQLayer* createBattleLayer() override;
};
