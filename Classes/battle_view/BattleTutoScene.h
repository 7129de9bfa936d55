#pragma once

#include "battle_view/BattleScene.h"

// Scene 8, the tutorial battle: the battle scene with the tutorial's managers and root. It
// marks the tutorial as under way ("tutoBattleFLg") when it starts; the step overlay ends it.
class BattleTutoScene : public BattleScene {
public:
    // The tutorial step: 0 when the scene starts, advanced by the step overlay and read by
    // every tutorial class.
    static int _step;

    static BattleTutoScene* create();
    bool init() override;
    // Registers scene 8 with the manager.
    static void registerScenes(SceneManager* manager);

    // Id 3 builds the tutorial root (or, when its files do not read, returns to the web hub
    // with nothing posted); every other id as the battle scene.
    VQLayer* changeToContentsLayer() override;
};
