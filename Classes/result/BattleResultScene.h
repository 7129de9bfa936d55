#pragma once

#include <string>

#include "app/FeatureScenePaths.h"
#include "app/SceneDef.h"

// SEAM: the battle result (scene 18). The web hub writes the path; the scene itself comes with its feature.
class BattleResultScene {
public:
    // The server path of the result request.
    inline static std::string& _accessUrl = FeatureScenePaths::forScene(scene_def::BATTLE_RESULT_SCENE);
};
