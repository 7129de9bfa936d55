#pragma once

#include "battle_view/BattleScene.h"

// Scene 35, the background test: the normal battle scene set-up, then the test layer laid
// out from the battle root's scene file. No battle runs; the scene's exit still destroys
// the battle system and puts the play speed back to normal.
class TestBattleBGScene : public BattleScene {
public:
    static TestBattleBGScene* create();

    // Nothing: no battle data.
    BattleScene* initBattleData() override;
    // Id 3 builds the test layer; 2 and 4 mark the current layer running.
    VQLayer* changeToContentsLayer() override;
};
